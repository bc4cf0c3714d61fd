#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/Store.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

enum class Fault { None, Damaged, Unwritable };

struct Opened {
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string problem;
    bool fresh = false;  // the file held no save yet
};

Fault Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Fault::Damaged;
        default:
            return Fault::Unwritable;
    }
}

Opened Fail(sqlite3* db, Fault fault, std::string problem) {
    sqlite3_close_v2(db);
    return {nullptr, fault, std::move(problem), false};
}

Opened FailWith(sqlite3* db, int code) {
    std::string problem = (code & 0xff) == SQLITE_BUSY ? "another copy of the game has it open"
                          : db                         ? sqlite3_errmsg(db)
                                                       : sqlite3_errstr(code);
    return Fail(db, Classify(code), std::move(problem));
}

// Runs one statement; `firstValue` receives the text of the first column of the first row.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW && firstValue) {
        const auto* text = sqlite3_column_text(statement, 0);
        *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (code == SQLITE_ROW) code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string SystemProblem(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// The permission checks SQLite would only report later, and less clearly.
Opened CheckAccess(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        if (!fs::is_regular_file(file, ec)) return {nullptr, Fault::Damaged, "it is not a file"};
        if (::access(file.c_str(), R_OK) != 0) {
            return {nullptr, Fault::Damaged, SystemProblem("it cannot be read")};
        }
        if (::access(file.c_str(), W_OK) != 0) {
            return {nullptr, Fault::Unwritable, SystemProblem("it is read-only")};
        }
        // SQLite opens a file it cannot open for writing (a failing disk) read-only without a word,
        // and reports it only at the first write, as a read-only database.
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return {nullptr, Fault::Unwritable, SystemProblem("it cannot be opened for writing")};
        ::close(fd);
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0) {
        return {nullptr, Fault::Unwritable, SystemProblem("its folder cannot be written")};
    }
    return {};
}

// A database of some other program, or a save table of another shape: not ours to write into.
std::optional<std::string> ForeignSchema(sqlite3* db, bool& fresh) {
    std::string tables;
    std::string saveTables;
    // A query that fails here fails again in the steps after, which report it.
    if (Exec(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &tables) != SQLITE_OK ||
        Exec(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", &saveTables) != SQLITE_OK) {
        return std::nullopt;
    }
    if (saveTables == "0") {
        fresh = tables == "0";
        if (fresh) return std::nullopt;
        return "it is a database of another program";
    }
    sqlite3_stmt* probe = nullptr;
    const int code = sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (code == SQLITE_OK) return std::nullopt;
    return std::string("its save table has another shape: ") + sqlite3_errmsg(db);
}

// SQLite's journals of `file` that are not files (a folder made there) keep SQLite from opening it
// for good: they were never ours, and are set aside.
void SetAsideJournalsThatAreNotFiles(const fs::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path path = file.string() + suffix;
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) continue;
        const std::string what = fmt::format("Save file {0}: its journal {1}", file.string(), path.string());
        savefiles::MoveAsideLogged(path, "damaged", what, "is not a file");
    }
}

Opened TryOpen(const fs::path& file) {
    if (Opened denied = CheckAccess(file); denied.fault != Fault::None) return denied;
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return FailWith(db, code);
    if (sqlite3_db_readonly(db, "main") == 1) return Fail(db, Fault::Unwritable, "it opens read-only");
    // Everything is checked before the first write, so a file that is set aside is kept as it was.
    std::string check;
    if ((code = Exec(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return FailWith(db, code);
    if (check != "ok") return Fail(db, Fault::Damaged, "integrity check: " + check);
    bool fresh = false;
    if (const auto foreign = ForeignSchema(db, fresh)) return Fail(db, Fault::Damaged, *foreign);
    // One game owns its save: the exclusive lock keeps a second copy out (and away from the frame
    // journal) and spares the shared-memory index. FULL syncs each fold before the frame journal is
    // emptied; folds come every few seconds, so the sync is no per-frame cost.
    if ((code = Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return FailWith(db, code);
    if ((code = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return FailWith(db, code);
    if ((code = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return FailWith(db, code);
    code = Exec(db, savefiles::kSaveTable);
    if (code != SQLITE_OK) return FailWith(db, code);
    return {db, Fault::None, {}, fresh};
}

// SQLite reads a null pointer as SQL NULL, even with a length of 0.
const char* TextOf(std::string_view text) { return text.data() ? text.data() : ""; }

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// Leaves a statement ready for its next use however the caller's scope ends.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        if (statement) sqlite3_reset(statement);
    }
};

// Folds come after this many journalled frames (30 s at 60 fps, about when the kernel writes the
// journal's pages back anyway) or this many journal bytes; each costs one sync of SQLite's journal.
constexpr int kFoldFrames = 1800;
constexpr std::uint64_t kFoldBytes = 64 * 1024;
constexpr std::size_t kExpectedChanges = 64;  // per frame and per fold, reserved up front

}  // namespace

void SqliteStore::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::OpenResult SqliteStore::OpenUnder(const fs::path& file, SaveLock lock, Failure failure) {
    const auto fail = [&](std::string_view problem) -> OpenResult {
        if (failure == Failure::Logged)
            Log::Error("Save file {0} cannot be written ({1}); this run keeps its progress in memory only",
                       file.string(), problem);
        return OpenFailure{std::move(lock)};
    };
    if (!lock.Held()) return fail(lock.Problem());
    SetAsideJournalsThatAreNotFiles(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Opened opened = TryOpen(file);
        if (opened.fault == Fault::None) {
            std::unique_ptr<SqliteStore> store(new SqliteStore(opened.db, file, std::move(lock)));
            const bool loaded = store->Prepare() && store->Load();
            if (loaded && store->OpenJournal(opened.fresh)) return store;
            lock = std::move(store->lock_);
            if (loaded) return OpenFailure{std::move(lock)};  // its journal cannot be read, and said so
            opened = {nullptr, Fault::Unwritable,
                      std::string("preparing the save: ") + sqlite3_errmsg(store->db_), false};
        }
        if (opened.fault == Fault::Unwritable || attempt > 0) return fail(opened.problem);
        std::string moveProblem;
        const auto aside = savefiles::MoveAside(file, "damaged", moveProblem);
        if (!aside) {
            Log::Error(
                "Save file {0} cannot be used ({1}) and cannot be moved aside ({2}); this run keeps its "
                "progress in memory only",
                file.string(), opened.problem, moveProblem);
            return OpenFailure{std::move(lock)};
        }
        Log::Error("Save file {0} cannot be used ({1}); kept it as {2} and started a fresh save",
                   file.string(), opened.problem, aside->string());
        Store::NoteSetAside();
    }
    return OpenFailure{std::move(lock)};
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file) {
    OpenResult result = OpenUnder(file, SaveLock::Take(file));
    auto* store = std::get_if<std::unique_ptr<SqliteStore>>(&result);
    return store ? std::move(*store) : nullptr;
}

SqliteStore::SqliteStore(sqlite3* db, fs::path file, SaveLock lock)
    : lock_(std::move(lock)), db_(db), file_(std::move(file)), foldAtBytes_(kFoldBytes) {
    frame_.reserve(kExpectedChanges);
    fold_.reserve(kExpectedChanges);
}

SqliteStore::~SqliteStore() {
    if (!leaveFiles_ && !closed_) Close();
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    sqlite3_close_v2(db_);
}

bool SqliteStore::Close() {
    closed_ = true;
    Commit();
    if ((fold_.empty() && !foldClears_ && journal_.Size() == 0) || Fold()) {
        if (journal_.IsOpen()) {
            journal_.Close();
            std::error_code ec;
            fs::remove(FrameJournal::PathFor(file_), ec);  // an empty journal is only clutter
        }
        Checkpoint();
        return true;
    }
    if (!unjournaled_) {
        Log::Warning("Save file {0} cannot take this run's last frames ({1}); they stay in its journal {2}, "
                     "which the next start replays",
                     file_.string(), foldProblem_, FrameJournal::PathFor(file_).string());
        return true;
    }
    KeepElsewhere();
    return false;
}

// Moves SQLite's journal into the file and syncs it, which closing the file would do without a word.
// A failure loses nothing (the journal stays and the next start reads it), but a sync that failed
// broke a promise of durability, and is said.
void SqliteStore::Checkpoint() {
    if (const int code = Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)"); code != SQLITE_OK) {
        Log::Error("Save file {0}: moving its journal {0}-wal into it at close failed ({1}: {2}); the journal "
                   "stays beside it and the next start reads it",
                   file_.string(), sqlite3_errstr(code), sqlite3_errmsg(db_));
    }
}

SaveLock SqliteStore::CloseKeepingLock(std::unique_ptr<SqliteStore> store) {
    store->Close();
    SaveLock lock = std::move(store->lock_);
    store.reset();  // the file is closed before the caller moves it
    return lock;
}

// What the save lacks after a failed close: the keys changed since the last fold, named.
std::string SqliteStore::Unstored() const {
    constexpr std::size_t kNamed = 5;
    std::string names;
    for (std::size_t i = 0; i < fold_.size() && i < kNamed; ++i)
        names += (i ? ", " : "") + fold_[i]->first;
    if (fold_.size() > kNamed) names += ", ...";
    std::string what = fmt::format("the changes of {0} keys{1}", fold_.size(),
                                   names.empty() ? "" : " (" + names + ")");
    return foldClears_ ? "a new game (every older key cleared) and " + what : what;
}

void SqliteStore::KeepElsewhere() {
    std::string problems;
    if (const auto kept = savefiles::KeepElsewhere(file_, *this, problems)) {
        Log::Error("Save file {0} does not hold this run's last play ({1}); {2} are not stored in it. Kept "
                   "the whole game as {3}: put it in place of {0} to play on from it",
                   file_.string(), foldProblem_, Unstored(), kept->string());
    } else {
        Log::Error("Save file {0} does not hold this run's last play ({1}); {2} are lost: no other place "
                   "could take them ({3})",
                   file_.string(), foldProblem_, Unstored(), problems);
    }
}

SqliteStore::Statement SqliteStore::PrepareOne(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

bool SqliteStore::Prepare() {
    upsert_ = PrepareOne(
        "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value");
    delete_ = PrepareOne("DELETE FROM kv WHERE key = ?1");
    deleteAll_ = PrepareOne("DELETE FROM kv");
    begin_ = PrepareOne("BEGIN IMMEDIATE");
    commit_ = PrepareOne("COMMIT");
    rollback_ = PrepareOne("ROLLBACK");
    return upsert_ && delete_ && deleteAll_ && begin_ && commit_ && rollback_;
}

bool SqliteStore::Load() {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) return false;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        Value value = Unreadable{};
        switch (sqlite3_column_type(rows, 1)) {
            case SQLITE_INTEGER:
                if (const sqlite3_int64 number = sqlite3_column_int64(rows, 1);
                    number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                    value = static_cast<int>(number);
                break;
            case SQLITE_FLOAT:
                value = static_cast<float>(sqlite3_column_double(rows, 1));
                break;
            case SQLITE_TEXT:
                value = std::string(ColumnText(rows, 1));
                break;
            default:
                break;
        }
        entries_.insert_or_assign(std::string(ColumnText(rows, 0)), Entry{std::move(value)});
    }
    sqlite3_finalize(rows);
    std::string generation;
    if (code != SQLITE_DONE || Exec(db_, "PRAGMA user_version", &generation) != SQLITE_OK) return false;
    long long version = 0;
    const auto [end, error] = std::from_chars(generation.data(), generation.data() + generation.size(), version);
    if (error != std::errc{}) return false;
    generation_ = static_cast<std::uint32_t>(version);
    return true;
}

bool SqliteStore::OpenJournal(bool freshSave) {
    const fs::path path = FrameJournal::PathFor(file_);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool present = fs::exists(status);
    // Frames of a save that is gone (deleted by hand) must not seep into the new one, and what is not
    // a file (a folder made there) was never a journal of ours.
    if (present && (freshSave || !fs::is_regular_file(status))) {
        if (!savefiles::MoveAsideLogged(path, freshSave ? "orphan" : "damaged", "Save journal " + path.string(),
                                        freshSave ? "has no save file of its own" : "is not a file",
                                        "; every frame goes straight into the save file"))
            return true;
    }
    const FrameJournal::Replay replay = FrameJournal::Read(path, generation_, *this);
    if (!replay.unreadable.empty()) {
        ReportUnreadableJournal(replay.unreadable);
        return false;
    }
    // The frames read go into the file before the journal is cut: with a new generation, bytes cut
    // off now that come back after a power cut no longer count.
    const bool folded = replay.fileBytes > 0 && Fold();
    fs::path keptAs;
    if (replay.Damaged()) keptAs = KeepDamagedJournal(path, folded);
    FrameJournal::ReportIgnoredTail(path, replay, keptAs);
    std::string problem;
    if (!journal_.Open(path, folded ? 0 : replay.goodBytes, problem)) {
        Log::Error("Save journal {0} cannot be opened ({1}); every frame goes straight into the save file",
                   path.string(), problem);
    }
    ForgetFrame();
    return true;
}

// What follows the damage may still be recovered by hand, so the journal is kept aside as it was:
// renamed (no copy, however large it is) once its good frames are in the file, else copied.
fs::path SqliteStore::KeepDamagedJournal(const fs::path& path, bool folded) {
    std::string problem;
    const auto aside = folded ? savefiles::MoveAside(path, "damaged", problem)
                              : savefiles::CopyAside(path, "damaged", problem);
    if (aside) {
        Store::NoteSetAside();
        return *aside;
    }
    Log::Error("Save journal {0} cannot be kept aside ({1})", path.string(), problem);
    return {};
}

// Frames this run could not read may still be there for the next: nothing may cut the journal, and
// a fold would make its records moot, so this store closes without writing.
void SqliteStore::ReportUnreadableJournal(const std::string& why) {
    leaveFiles_ = true;
    const fs::path path = FrameJournal::PathFor(file_);
    std::string problem;
    if (const auto aside = savefiles::CopyAside(path, "unreadable", problem)) {
        Log::Error("Save journal {0} cannot be read ({1}); left it as it is, kept a copy as {2}, and this run "
                   "keeps its progress in memory only",
                   path.string(), why, aside->string());
    } else {
        Log::Error("Save journal {0} cannot be read ({1}) nor copied ({2}); left it as it is, and this run "
                   "keeps its progress in memory only",
                   path.string(), why, problem);
    }
}

template <class T>
std::optional<T> SqliteStore::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    const T* value = std::get_if<T>(&it->second.value);
    return value ? std::optional<T>(*value) : std::nullopt;
}

std::optional<int> SqliteStore::FindInt(std::string_view key) const { return Find<int>(key); }
std::optional<float> SqliteStore::FindFloat(std::string_view key) const { return Find<float>(key); }
std::optional<std::string> SqliteStore::FindString(std::string_view key) const {
    return Find<std::string>(key);
}

bool SqliteStore::HasKey(std::string_view key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && !std::holds_alternative<Deleted>(it->second.value);
}

std::vector<std::string> SqliteStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : entries_)
        if (!std::holds_alternative<Deleted>(entry.value) && !std::holds_alternative<Unreadable>(entry.value))
            keys.push_back(key);
    return keys;
}

void SqliteStore::MarkChanged(Entries::iterator entry) {
    if (!entry->second.inFrame) {
        entry->second.inFrame = true;
        frame_.push_back(entry);
    }
    if (!entry->second.inFold) {
        entry->second.inFold = true;
        fold_.push_back(entry);
    }
}

SqliteStore::Entry& SqliteStore::Slot(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    MarkChanged(it);
    return it->second;
}

void SqliteStore::SetInt(std::string_view key, int value) { Slot(key).value = value; }

void SqliteStore::SetFloat(std::string_view key, float value) { Slot(key).value = value; }

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Value& slot = Slot(key).value;
    // Assigning into the string already there reuses its buffer: no allocation per frame.
    if (auto* text = std::get_if<std::string>(&slot)) {
        text->assign(value);
    } else {
        // Room for any number's text up front (a double takes at most 24 characters), so that a
        // balance gaining digits never reallocates it.
        slot.emplace<std::string>(value).reserve(std::max<std::size_t>(value.size(), 32));
    }
}

void SqliteStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end() || std::holds_alternative<Deleted>(it->second.value)) return;
    it->second.value = Deleted{};
    MarkChanged(it);
}

void SqliteStore::DeleteAll() {
    entries_.clear();
    frame_.clear();
    fold_.clear();
    frameClears_ = foldClears_ = true;
}

void SqliteStore::Commit() {
    if (frame_.empty() && !frameClears_) return;
    if (FoldDue() && Fold()) return;
    if (AppendFrame()) {
        unjournaled_ = false;
        ForgetFrame();
        return;
    }
    unjournaled_ = true;
    if (!Fold()) ForgetFrame();  // the changes stay listed for the next fold
}

bool SqliteStore::FoldDue() const {
    // After DeleteAll() the journal's records are all moot: a fold empties it at once.
    return !journal_.IsOpen() || frameClears_ || framesSinceFold_ >= kFoldFrames ||
           journal_.Size() >= foldAtBytes_;
}

bool SqliteStore::AppendFrame() {
    if (!journal_.IsOpen()) return false;
    journal_.Begin(generation_);
    // After a frame the journal missed, the record carries all since the fold, so no replay skips it.
    const bool sinceFold = unjournaled_;
    if (sinceFold ? foldClears_ : frameClears_) journal_.AddClear();
    for (const auto it : sinceFold ? fold_ : frame_) {
        const auto& [key, entry] = *it;
        if (const auto* number = std::get_if<int>(&entry.value)) {
            journal_.AddInt(key, *number);
        } else if (const auto* real = std::get_if<float>(&entry.value)) {
            journal_.AddFloat(key, *real);
        } else if (const auto* text = std::get_if<std::string>(&entry.value)) {
            journal_.AddString(key, *text);
        } else {
            journal_.AddDelete(key);
        }
    }
    if (!journal_.Append()) {
        ReportJournal(std::strerror(errno));
        return false;
    }
    journalFailing_ = false;
    ++framesSinceFold_;
    return true;
}

bool SqliteStore::Fold() {
    framesSinceFold_ = 0;
    if (!WriteFold()) {
        if (!sqlite3_get_autocommit(db_)) Run(rollback_.get(), "rolling back");
        foldAtBytes_ = journal_.Size() + kFoldBytes;  // retried a few seconds on
        return false;
    }
    ++generation_;
    sqlFailing_ = false;
    unjournaled_ = false;
    ForgetFold();
    foldAtBytes_ = kFoldBytes;
    // Records of the old generation no longer count, but new ones must not follow them.
    if (journal_.IsOpen() && !journal_.Truncate()) {
        ReportJournal(std::strerror(errno));
        journal_.Close();
    }
    return true;
}

bool SqliteStore::WriteEntry(const std::string& key, const Value& value) {
    sqlite3_stmt* statement = upsert_.get();
    if (const auto* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 2, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 2, static_cast<double>(*real));
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else if (std::holds_alternative<Deleted>(value)) {
        statement = delete_.get();
    } else {
        return true;  // an unreadable value is never changed, so never written
    }
    BindKey(statement, key);
    return Run(statement, "writing a key");
}

bool SqliteStore::WriteFold() {
    if (!Run(begin_.get(), "starting a transaction")) return false;
    if (foldClears_ && !Run(deleteAll_.get(), "deleting every key")) return false;
    for (const auto it : fold_)
        if (!WriteEntry(it->first, it->second.value)) return false;
    // The generation moves with the data it covers, in the same transaction.
    std::array<char, 48> setGeneration{};  // a fold comes in a steady frame: no allocation
    fmt::format_to_n(setGeneration.data(), setGeneration.size() - 1, "PRAGMA user_version = {0}", generation_ + 1);
    if (const int code = Exec(db_, setGeneration.data()); code != SQLITE_OK) {
        Report("marking the save's generation", code);
        return false;
    }
    return Run(commit_.get(), "committing the save");
}

void SqliteStore::ForgetFold() {
    for (const auto it : fold_) {
        it->second.inFrame = it->second.inFold = false;
        if (std::holds_alternative<Deleted>(it->second.value)) entries_.erase(it);
    }
    fold_.clear();
    frame_.clear();  // always a part of fold_
    foldClears_ = frameClears_ = false;
}

void SqliteStore::ForgetFrame() {
    for (const auto it : frame_) it->second.inFrame = false;
    frame_.clear();
    frameClears_ = false;
}

void SqliteStore::Report(const char* action, int code) const {
    foldProblem_ = fmt::format("{0} failed: {1}", action, sqlite3_errstr(code));
    if (sqlFailing_) return;
    sqlFailing_ = true;
    Log::Error("Save file {0}: {1} failed ({2}: {3})", file_.string(), action, sqlite3_errstr(code),
               sqlite3_errmsg(db_));
}

void SqliteStore::ReportJournal(const char* problem) {
    if (journalFailing_) return;
    journalFailing_ = true;
    Log::Error("Save journal {0} cannot be written ({1}); frames go straight into the save file",
               FrameJournal::PathFor(file_).string(), problem);
}

bool SqliteStore::Run(sqlite3_stmt* statement, const char* action) const {
    const ResetOnExit reset{statement};
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return true;
    Report(action, code);
    return false;
}

}  // namespace engine
