/*
 * Names, finds and removes the files kept when a save is put aside. FreeName() joins the file
 * name, the reason and the local time, and looks through ListInOrder() at what is already there to
 * choose a count; MoveAside() and CopyAside() then use that name. The file names are the only
 * record of what was set aside and when, so the format written by FreeName() and the one parsed by
 * OrderOf() must change together.
 */
#include "engine/store/SaveFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

namespace engine::savefiles {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-shm", ".frames"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    // Gives 15 characters, the length OrderOf() cuts off as the time.
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), n);
}

// A leftover companion also makes a name taken; otherwise MoveAside() could rename a journal over
// it, or pair it with a file it does not belong to.
bool Taken(const fs::path& candidate) {
    std::error_code ec;
    if (fs::exists(candidate, ec)) return true;
    for (const auto suffix : kCompanions)
        if (fs::exists(WithSuffix(candidate, suffix), ec)) return true;
    return false;
}

bool IsCompanion(std::string_view name) {
    return std::any_of(kCompanions.begin(), kCompanions.end(),
                       [&](std::string_view suffix) { return name.ends_with(suffix); });
}

// "<time>" or "<time>-<n>" after the prefix: the time, then the count (1 for the first of a second).
struct AsideOrder {
    // Fixed width with the largest unit first, so comparing the text puts the times in order.
    std::string time;
    int count = 1;
    // Compares time first, then count as a number: "-10" comes after "-2", where plain text would
    // put it before.
    auto operator<=>(const AsideOrder&) const = default;
};

std::optional<AsideOrder> OrderOf(std::string_view rest) {
    constexpr std::size_t kTimeLength = 15;  // YYYYmmdd-HHMMSS
    if (rest.size() < kTimeLength) return std::nullopt;
    AsideOrder order{std::string(rest.substr(0, kTimeLength))};
    rest.remove_prefix(kTimeLength);
    if (rest.empty()) return order;
    if (rest.front() != '-') return std::nullopt;
    rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), order.count);
    // The count must use up the rest of the name, so "-2x" is not taken for the second set-aside.
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return order;
}

std::vector<std::pair<AsideOrder, fs::path>> ListInOrder(const fs::path& file, std::string_view reason) {
    const std::string prefix = fmt::format("{0}.{1}-", file.filename().string(), reason);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::vector<std::pair<AsideOrder, fs::path>> found;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty range, so the list is then empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || IsCompanion(name)) continue;
        if (const auto order = OrderOf(std::string_view(name).substr(prefix.size())))
            found.emplace_back(*order, entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Two set-asides in the same second get "-2", "-3", ..., always above the count of any kept one, so
// names sort in the order things were set aside even after the oldest are removed.
fs::path FreeName(const fs::path& file, std::string_view reason) {
    const std::string time = Timestamp();
    int count = 1;
    // With only the bare name kept from this second, count becomes 2; with "-3" kept, it becomes 4
    // even if "-2" is gone.
    for (const auto& [order, path] : ListInOrder(file, reason))
        if (order.time == time) count = std::max(count, order.count + 1);
    const std::string base = fmt::format("{0}.{1}-{2}", file.string(), reason, time);
    // Reads count anew at each call, so the loop below tries a different name after each
    // increment.
    const auto name = [&] { return fs::path(count == 1 ? base : fmt::format("{0}-{1}", base, count)); };
    while (Taken(name())) ++count;
    return name();
}

}  // namespace

std::optional<fs::path> MoveAside(const fs::path& file, std::string_view reason, std::string& problem) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        problem = "there is no such file";
        return std::nullopt;
    }
    const fs::path aside = FreeName(file, reason);
    fs::rename(file, aside, ec);
    if (ec) {
        problem = ec.message();
        return std::nullopt;
    }
    for (const auto suffix : kCompanions) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            // A journal left behind would be replayed into the next file of that name.
            problem = fmt::format("{0} stayed behind: {1}", companion.string(), ec.message());
            // The file itself already has its new name at this point; only the companions from
            // this one on were not moved.
            return std::nullopt;
        }
    }
    return aside;
}

std::optional<fs::path> CopyAside(const fs::path& file, std::string_view reason, std::string& problem) {
    const fs::path aside = FreeName(file, reason);
    std::error_code ec;
    // Without an overwrite option copy_file fails when the target exists, so an earlier copy is
    // not replaced.
    if (!fs::copy_file(file, aside, ec)) {
        problem = ec.message();
        return std::nullopt;
    }
    return aside;
}

std::vector<fs::path> ListAside(const fs::path& file, std::string_view reason) {
    std::vector<fs::path> paths;
    for (auto& [order, path] : ListInOrder(file, reason)) paths.push_back(std::move(path));
    return paths;
}

bool RemoveAside(const fs::path& aside, std::string& problem) {
    bool removedAll = true;
    const auto remove = [&](const fs::path& path) {
        std::error_code ec;
        // remove() also returns false for a file that was not there, but without an error; a
        // missing companion is no failure.
        if (!fs::remove(path, ec) && ec) {
            problem = fmt::format("{0}: {1}", path.string(), ec.message());
            removedAll = false;
        }
    };
    // Companions go first: if the removal stops halfway, the file is still there for ListAside()
    // to find, while companions alone would not be listed.
    for (const auto suffix : kCompanions) remove(WithSuffix(aside, suffix));
    remove(aside);
    return removedAll;
}

}  // namespace engine::savefiles
