// The save file on the desktop: opening it (or reading a copy), its default place, setting it aside.
// StoreSlot.cpp holds the current store.
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/ReopeningStore.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

void CopyRow(sqlite3_stmt* row, MemoryStore& into) {
    const std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                               static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER:
            // Like the save's own load: an int outside 32 bits is unreadable, never truncated.
            if (const sqlite3_int64 number = sqlite3_column_int64(row, 1);
                number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                into.SetInt(key, static_cast<int>(number));
            break;
        case SQLITE_FLOAT:
            into.SetFloat(key, static_cast<float>(sqlite3_column_double(row, 1)));
            break;
        case SQLITE_TEXT:
            into.SetString(key, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                                 static_cast<std::size_t>(sqlite3_column_bytes(row, 1))));
            break;
        default:
            break;
    }
}

// A private folder under the system's temp folder, removed with its content.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path(error_) / "save-copy-XXXXXX").string();
        if (!error_ && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    std::error_code error_;
    fs::path path_;
};

// Size and change time: SQLite rewrites the file when it moves its own journal into it.
std::optional<std::pair<std::uintmax_t, fs::file_time_type>> Version(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return std::pair(size, time);
}

// Copies `from` to `to` when it exists; false with `problem` set when it exists and cannot be copied.
bool CopyIfPresent(const fs::path& from, const fs::path& to, std::string& problem) {
    std::error_code ec;
    if (!fs::exists(from, ec)) return true;
    if (fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) return true;
    problem = from.string() + ": " + ec.message();
    return false;
}

// The save's files as they are on disk: the frame journal copied first, then the file and SQLite's
// journal copied into `into`, again while the file changed meanwhile. Frames in the journal that a
// fold made after it was read already sit in the file's copy, and are skipped by their generation.
// A journal that cannot be read whole, or a SQLite journal that cannot be copied, leaves out what it
// held (logged): the rest is still read.
struct SaveCopy {
    FrameJournal::Copied journal;
    bool whole = true;
};

bool CopySave(const fs::path& file, const fs::path& into, SaveCopy& saved, std::string& problem) {
    const fs::path copy = into / "save.db";
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", ".frames"}) fs::remove(copy.string() + suffix, ec);
        const auto before = Version(file);
        saved = {FrameJournal::Copy(FrameJournal::PathFor(file), FrameJournal::PathFor(copy)), true};
        if (!CopyIfPresent(file, copy, problem)) return false;
        std::string walProblem;
        if (!CopyIfPresent(file.string() + "-wal", copy.string() + "-wal", walProblem)) {
            saved.whole = false;
            if (Version(file) == before) {
                Log::Warning("Save file {0}: its journal cannot be read ({1}); this run plays on the save "
                             "without it", file.string(), walProblem);
                return true;
            }
        }
        if (Version(file) == before) return true;
    }
    problem = "it kept changing while it was read";
    return false;
}

// Reads the copy of a save: its rows, then the frames journalled since its last fold.
bool ReadCopy(const fs::path& copy, const fs::path& journalName, const SaveCopy& saved, MemoryStore& into,
              std::string& problem) {
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* version = nullptr;
    bool read = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
                sqlite3_step(version) == SQLITE_ROW;
    if (read) {
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(rows)) == SQLITE_ROW) CopyRow(rows, into);
        read = code == SQLITE_DONE;
    }
    if (read) {
        const auto generation = static_cast<std::uint32_t>(sqlite3_column_int64(version, 0));
        FrameJournal::Replay replay = FrameJournal::Read(FrameJournal::PathFor(copy), generation, into);
        replay.fileBytes = saved.journal.fileBytes;  // the copy may end early: the log speaks of the journal
        if (saved.journal.problem.empty()) {
            FrameJournal::ReportIgnoredTail(journalName, replay);
        } else {
            Log::Warning("Save journal {0} cannot be read to its end ({1}); this run plays on the {2} frames "
                         "read",
                         journalName.string(), saved.journal.problem, replay.records);
        }
    } else {
        problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(version);
    sqlite3_finalize(rows);
    sqlite3_close_v2(db);
    return read;
}

// What the save holds on disk, for a run that must not write it; `whole` tells whether every file
// of it was read.
struct MemoryCopy {
    std::unique_ptr<MemoryStore> store = std::make_unique<MemoryStore>();
    bool whole = true;
};

MemoryCopy ReadMemoryCopy(const fs::path& file) {
    MemoryCopy snapshot;
    std::error_code ec;
    if (!fs::exists(file, ec) || fs::file_size(file, ec) == 0) return snapshot;  // no save was written yet
    const ScratchFolder scratch;
    SaveCopy saved;
    std::string problem = "no temporary folder";
    if (scratch.Path().empty() || !CopySave(file, scratch.Path(), saved, problem) ||
        !ReadCopy(scratch.Path() / "save.db", FrameJournal::PathFor(file), saved, *snapshot.store, problem)) {
        Log::Warning("Save file {0} cannot be read either ({1}); this run starts from a fresh game",
                     file.string(), problem);
        snapshot.store->DeleteAll();
        snapshot.whole = false;
        return snapshot;
    }
    snapshot.whole = saved.whole && saved.journal.problem.empty();
    return snapshot;
}

// The save with its journals folded in, closed: setting it aside is then one rename, which a kill
// cannot split. A save that cannot be opened is set aside with its journals as they are.
SaveLock FoldIntoOneFile(const fs::path& file, SaveLock lock) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return lock;
    SqliteStore::OpenResult opened = SqliteStore::OpenUnder(file, std::move(lock), SqliteStore::Failure::Quiet);
    if (auto* failure = std::get_if<SqliteStore::OpenFailure>(&opened)) return std::move(failure->lock);
    return SqliteStore::CloseKeepingLock(std::move(std::get<std::unique_ptr<SqliteStore>>(opened)));
}

// Keeps the newest set-asides of a new game, so starting over often does not fill the disk.
void KeepNewestBackups(const fs::path& file) {
    const auto kept = savefiles::ListAside(file, "old");
    for (std::size_t i = 0; i + Store::kNewGameBackups < kept.size(); ++i) {
        std::string problem;
        if (savefiles::RemoveAside(kept[i], problem)) {
            Log::Info("Removed the oldest kept save {0}", kept[i].string());
        } else {
            Log::Warning("Cannot remove the old save {0} ({1})", kept[i].string(), problem);
        }
    }
}

}  // namespace

std::unique_ptr<KeyValueStore> Store::OpenFile(const fs::path& file, SaveLock lock, bool newGame) {
    if (newGame && lock.Held()) {
        lock = FoldIntoOneFile(file, std::move(lock));
        if (SetAside(file)) KeepNewestBackups(file);
    } else if (newGame) {
        Log::Warning("A new game was asked for, but the save {0} is not this run's to set aside ({1}); "
                     "the new game is played in memory only",
                     file.string(), lock.Problem());
        return std::make_unique<MemoryStore>();
    }
    SqliteStore::OpenResult opened = SqliteStore::OpenUnder(file, std::move(lock));
    if (auto* store = std::get_if<std::unique_ptr<SqliteStore>>(&opened)) return std::move(*store);
    SaveLock kept = std::move(std::get<SqliteStore::OpenFailure>(opened).lock);
    MemoryCopy copy = ReadMemoryCopy(file);
    // Writing the save again is safe only with all it held in hand, and while no other copy plays.
    if (!copy.whole || kept.TakenByAnother()) return std::move(copy.store);
    return std::make_unique<ReopeningStore>(file, std::move(kept), std::move(copy.store));
}

SaveLock Store::TakeLock(const fs::path& file) {
    const fs::path path = SaveLock::PathFor(file);
    std::error_code ec;
    // A folder there was never our lock file, and would keep every run from taking the lock.
    if (fs::is_directory(path, ec))
        savefiles::MoveAsideLogged(path, "damaged", "Save lock " + path.string(), "is not a file");
    return SaveLock::Take(file);
}

fs::path Store::DefaultPath(std::string_view gameName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path folder;
    if (dataHome && fs::path(dataHome).is_absolute()) {  // a relative value is invalid and ignored
        folder = dataHome;
    } else if (home && *home) {
        folder = fs::path(home) / ".local" / "share";
    } else {
        Log::Warning("Neither XDG_DATA_HOME nor HOME is set; the save goes to the current folder");
        std::error_code ec;
        folder = fs::current_path(ec);
    }
    folder /= gameName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Log::Warning("Cannot create the save folder {0} ({1})", folder.string(), ec.message());
    return folder / "save.db";
}

std::optional<fs::path> Store::SetAside(const fs::path& file, std::string_view reason) {
    std::string problem;
    auto aside = savefiles::MoveAside(file, reason, problem);
    if (aside) {
        Log::Info("Kept the previous save {0} as {1}", file.string(), aside->string());
    } else {
        std::error_code ec;
        if (fs::exists(file, ec)) Log::Error("Cannot set the save {0} aside ({1})", file.string(), problem);
    }
    return aside;
}

}  // namespace engine
