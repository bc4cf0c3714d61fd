/*
 * Sets saves aside, copies them or writes them anew under names made of the file's own name, a
 * reason and the local time. MoveAside, CopyAside and KeepElsewhere take the name from FreeName,
 * which looks at the names already there through ListInOrder; ListAside hands that same order to
 * callers. Copies and new saves are written under a ".partial" name and renamed last. Failures
 * come back as a `problem` text, and only MoveAsideLogged writes to the log.
 */
#include "engine/store/SaveFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"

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

// A name is taken even when just a companion of it is left: a save moved there would be opened
// with a journal that is not its own.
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
    std::string time;
    int count = 1;
    auto operator<=>(const AsideOrder&) const = default;
};

// "<time>-2" gives that time and count 2; "<time>" alone leaves the count at 1. Other text after
// the time gives nullopt, so a "<time>.partial" left by a killed copy is not listed.
std::optional<AsideOrder> OrderOf(std::string_view rest) {
    constexpr std::size_t kTimeLength = 15;  // YYYYmmdd-HHMMSS
    if (rest.size() < kTimeLength) return std::nullopt;
    AsideOrder order{std::string(rest.substr(0, kTimeLength))};
    rest.remove_prefix(kTimeLength);
    if (rest.empty()) return order;
    if (rest.front() != '-') return std::nullopt;
    rest.remove_prefix(1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), order.count);
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return order;
}

std::vector<std::pair<AsideOrder, fs::path>> ListInOrder(const fs::path& file, std::string_view reason) {
    const std::string prefix = fmt::format("{0}.{1}-", file.filename().string(), reason);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::vector<std::pair<AsideOrder, fs::path>> found;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || IsCompanion(name)) continue;
        if (const auto order = OrderOf(std::string_view(name).substr(prefix.size())))
            found.emplace_back(*order, entry.path());
    }
    // Counts compare as numbers, so "-10" comes after "-2"; sorting by name would put it before.
    std::sort(found.begin(), found.end());
    return found;
}

// Two set-asides in the same second get "-2", "-3", ..., always above the count of any kept one, so
// names sort in the order things were set aside even after the oldest are removed.
fs::path FreeName(const fs::path& file, std::string_view reason) {
    const std::string time = Timestamp();
    int count = 1;
    // If only "<time>-3" is left of this second, the count becomes 4, not 1.
    for (const auto& [order, path] : ListInOrder(file, reason))
        if (order.time == time) count = std::max(count, order.count + 1);
    const std::string base = fmt::format("{0}.{1}-{2}", file.string(), reason, time);
    // Count 1 is written without a suffix, which OrderOf reads back as 1. The loop below also
    // steps over names that ListInOrder leaves out, such as a lone companion.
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
    // The save goes before its companions, so a failure here leaves everything in place. A nullopt
    // from the loop below means that the save itself has already moved.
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

bool MoveAsideLogged(const fs::path& file, std::string_view reason, std::string_view what, std::string_view why,
                     std::string_view after) {
    std::string problem;
    if (const auto aside = MoveAside(file, reason, problem)) {
        Log::Warning("{0} {1}; kept it as {2}", what, why, aside->string());
        return true;
    }
    // `after` follows the closing bracket directly, so it brings its own punctuation, as in ";
    // every frame goes straight into the save file".
    Log::Error("{0} {1} and cannot be moved aside ({2}){3}", what, why, problem, after);
    return false;
}

std::optional<fs::path> CopyAside(const fs::path& file, std::string_view reason, std::string& problem) {
    const fs::path aside = FreeName(file, reason);
    const fs::path partial = WithSuffix(aside, ".partial");
    std::error_code ec;
    // The rename runs only after a complete copy, and `ec` then holds the failure of whichever
    // step went wrong.
    if (fs::copy_file(file, partial, fs::copy_options::overwrite_existing, ec)) fs::rename(partial, aside, ec);
    if (ec) {
        // The message is taken first because the remove below reuses `ec`.
        problem = ec.message();
        fs::remove(partial, ec);
        return std::nullopt;
    }
    return aside;
}

namespace {

// A generation above that of any record in a journal beside the place the copy is put, so none
// replays over it; folds go on counting up from it.
constexpr int kElsewhereGeneration = 1 << 30;

bool WriteRow(sqlite3_stmt* insert, const std::string& key, const KeyValueStore& game) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so this must
    // come before the binds.
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // SQLITE_STATIC makes no copy: the text has to outlive the step at the end, so it is declared
    // outside the branches.
    std::string text;
    // A typed Find gives nullopt for a value of another type, so trying them in turn recovers the
    // stored type.
    if (const auto number = game.FindInt(key)) {
        sqlite3_bind_int(insert, 2, *number);
    } else if (const auto real = game.FindFloat(key)) {
        sqlite3_bind_double(insert, 2, static_cast<double>(*real));
    } else if (auto found = game.FindString(key)) {
        text = std::move(*found);
        sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return sqlite3_step(insert) == SQLITE_DONE;
}

// Every key of `game` in the fresh database `db`, in one transaction.
bool WriteRows(sqlite3* db, const KeyValueStore& game) {
    // The sync level comes before BEGIN because SQLite does not change it inside a transaction.
    // The table, the generation and the rows then commit together.
    const std::string schema = fmt::format(
        "PRAGMA synchronous=FULL; BEGIN; {0}; PRAGMA user_version = {1}", kSaveTable, kElsewhereGeneration);
    sqlite3_stmt* insert = nullptr;
    // A failure needs no ROLLBACK here: WriteSave closes the connection, which drops the open
    // transaction, and deletes the partial file.
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "INSERT INTO kv(key, value) VALUES(?1, ?2)", -1, &insert, nullptr) != SQLITE_OK)
        return false;
    bool written = true;
    for (const std::string& key : game.Keys())
        if (!(written = WriteRow(insert, key, game))) break;
    // A statement not finalized would make sqlite3_close in WriteSave report the database as busy.
    sqlite3_finalize(insert);
    return written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A fresh save of `game` at `to`, written under a temporary name and renamed once whole.
bool WriteSave(const fs::path& to, const KeyValueStore& game, std::string& problem) {
    const fs::path partial = WithSuffix(to, ".partial");
    std::error_code ec;
    // The table is created only if missing, so rows in a leftover partial file would survive and
    // clash with the plain INSERTs.
    fs::remove(partial, ec);
    sqlite3* db = nullptr;
    bool written = sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                       SQLITE_OK &&
                   WriteRows(db, game);
    // The error text belongs to the connection, so it is read before the close. `db` is null only
    // when SQLite could not allocate one; closing null does nothing.
    if (!written) problem = fmt::format("{0}: {1}", to.string(), db ? sqlite3_errmsg(db) : "out of memory");
    if (sqlite3_close(db) != SQLITE_OK && written) {
        problem = fmt::format("{0}: it cannot be closed", to.string());
        written = false;
    }
    if (written) fs::rename(partial, to, ec);
    // `ec` counts only when the rename ran; otherwise it may still hold the outcome of the first
    // remove.
    if (written && ec) {
        problem = fmt::format("{0}: {1}", to.string(), ec.message());
        written = false;
    }
    if (!written) fs::remove(partial, ec);
    return written;
}

}  // namespace

std::optional<fs::path> KeepElsewhere(const fs::path& file, const KeyValueStore& game, std::string& problem) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    std::vector<fs::path> places{FreeName(file, "unsaved")};
    // Without a temp folder, the place beside the save is the only one tried.
    if (!ec) places.push_back(FreeName(temp / file.filename(), "unsaved"));
    problem.clear();
    for (const fs::path& place : places) {
        std::string why;
        if (WriteSave(place, game, why)) return place;
        // When the second place works, `problem` still tells why the first failed, so callers must
        // go by the returned path.
        problem += (problem.empty() ? "" : "; ") + why;
    }
    return std::nullopt;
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
        // Removing a missing file returns false with no error, so an absent companion is no
        // failure.
        if (!fs::remove(path, ec) && ec) {
            problem = fmt::format("{0}: {1}", path.string(), ec.message());
            removedAll = false;
        }
    };
    // Companions go first: if the work stops halfway, the main file is still there for ListAside
    // to find.
    for (const auto suffix : kCompanions) remove(WithSuffix(aside, suffix));
    remove(aside);
    return removedAll;
}

}  // namespace engine::savefiles
