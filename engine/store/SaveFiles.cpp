#include "engine/store/SaveFiles.h"

#include <array>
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
    const std::size_t n = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), n);
}

bool Taken(const fs::path& candidate) {
    std::error_code ec;
    if (fs::exists(candidate, ec)) return true;
    for (const auto suffix : kCompanions)
        if (fs::exists(WithSuffix(candidate, suffix), ec)) return true;
    return false;
}

// Two set-asides in the same second get "-2", "-3", ...: nothing is ever renamed over.
fs::path FreeName(const fs::path& file, std::string_view reason) {
    const std::string base = fmt::format("{0}.{1}-{2}", file.string(), reason, Timestamp());
    fs::path candidate(base);
    for (int n = 2; Taken(candidate); ++n) candidate = fs::path(fmt::format("{0}-{1}", base, n));
    return candidate;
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
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace engine::savefiles
