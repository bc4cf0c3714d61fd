#include "engine/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/SaveFiles.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

enum class Fault { None, Damaged, Unwritable };

struct Opened {
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string problem;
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
    return {nullptr, fault, std::move(problem)};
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
        if (::access(file.c_str(), R_OK) != 0) {
            return {nullptr, Fault::Damaged, SystemProblem("it cannot be read")};
        }
        if (::access(file.c_str(), W_OK) != 0) {
            return {nullptr, Fault::Unwritable, SystemProblem("it is read-only")};
        }
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0) {
        return {nullptr, Fault::Unwritable, SystemProblem("its folder cannot be written")};
    }
    return {};
}

// A database of some other program, or a save table of another shape: not ours to write into.
std::optional<std::string> ForeignSchema(sqlite3* db) {
    std::string tables;
    std::string saveTables;
    // A query that fails here fails again in the steps after, which report it.
    if (Exec(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &tables) != SQLITE_OK ||
        Exec(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", &saveTables) != SQLITE_OK) {
        return std::nullopt;
    }
    if (saveTables == "0") {
        if (tables == "0") return std::nullopt;  // a new file
        return "it is a database of another program";
    }
    sqlite3_stmt* probe = nullptr;
    const int code = sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE 0", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (code == SQLITE_OK) return std::nullopt;
    return std::string("its save table has another shape: ") + sqlite3_errmsg(db);
}

Opened TryOpen(const fs::path& file) {
    if (Opened denied = CheckAccess(file); denied.fault != Fault::None) return denied;
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return FailWith(db, code);
    // Everything is checked before the first write, so a file that is set aside is kept as it was.
    std::string check;
    if ((code = Exec(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return FailWith(db, code);
    if (check != "ok") return Fail(db, Fault::Damaged, "integrity check: " + check);
    if (const auto foreign = ForeignSchema(db)) return Fail(db, Fault::Damaged, *foreign);
    // One game owns its save: the exclusive lock keeps a second copy out and halves the cost of a
    // commit (no shared-memory index). NORMAL is safe in WAL mode against a killed process; only a
    // power cut may drop the last frames.
    if ((code = Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return FailWith(db, code);
    if ((code = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return FailWith(db, code);
    if ((code = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return FailWith(db, code);
    // No declared type on value: SQLite keeps each value's own type (integer, real, text).
    code = Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (code != SQLITE_OK) return FailWith(db, code);
    return {db, Fault::None, {}};
}

void CreateFolder(const fs::path& file) {
    if (!file.has_parent_path()) return;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);  // a failure shows up as an unwritable folder
}

// SQLite reads a null pointer as SQL NULL, even with a length of 0.
const char* TextOf(std::string_view text) { return text.data() ? text.data() : ""; }

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Leaves a statement ready for its next use however the caller's scope ends.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        if (statement) sqlite3_reset(statement);
    }
};

}  // namespace

void SqliteStore::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file) {
    CreateFolder(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Opened opened = TryOpen(file);
        if (opened.fault == Fault::None) {
            std::unique_ptr<SqliteStore> store(new SqliteStore(opened.db, file));
            if (store->Prepare()) return store;
            opened = {nullptr, Fault::Unwritable,
                      std::string("preparing the save: ") + sqlite3_errmsg(store->db_)};
        }
        if (opened.fault == Fault::Unwritable || attempt > 0) {
            Log::Error("Save file {0} cannot be written ({1}); this run keeps its progress in memory only",
                       file.string(), opened.problem);
            return nullptr;
        }
        std::string moveProblem;
        const auto aside = savefiles::MoveAside(file, "damaged", moveProblem);
        if (!aside) {
            Log::Error(
                "Save file {0} cannot be used ({1}) and cannot be moved aside ({2}); this run keeps its "
                "progress in memory only",
                file.string(), opened.problem, moveProblem);
            return nullptr;
        }
        Log::Error("Save file {0} cannot be used ({1}); kept it as {2} and started a fresh save",
                   file.string(), opened.problem, aside->string());
    }
    return nullptr;
}

SqliteStore::SqliteStore(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
    Commit();
    select_.reset();
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    begin_.reset();
    commit_.reset();
    sqlite3_close_v2(db_);
}

SqliteStore::Statement SqliteStore::PrepareOne(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

bool SqliteStore::Prepare() {
    select_ = PrepareOne("SELECT value FROM kv WHERE key = ?1");
    upsert_ = PrepareOne(
        "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value");
    delete_ = PrepareOne("DELETE FROM kv WHERE key = ?1");
    deleteAll_ = PrepareOne("DELETE FROM kv");
    begin_ = PrepareOne("BEGIN");
    commit_ = PrepareOne("COMMIT");
    return select_ && upsert_ && delete_ && deleteAll_ && begin_ && commit_;
}

void SqliteStore::Report(const char* action, int code) const {
    if (failing_) return;
    failing_ = true;
    Log::Error("Save file {0}: {1} failed ({2}: {3})", file_.string(), action, sqlite3_errstr(code),
               sqlite3_errmsg(db_));
}

bool SqliteStore::Run(sqlite3_stmt* statement, const char* action) const {
    const ResetOnExit reset{statement};
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return true;
    Report(action, code);
    return false;
}

sqlite3_stmt* SqliteStore::Select(std::string_view key) const {
    sqlite3_stmt* statement = select_.get();
    BindKey(statement, key);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return statement;
    if (code != SQLITE_DONE) Report("reading a key", code);
    sqlite3_reset(statement);
    return nullptr;
}

std::optional<int> SqliteStore::FindInt(std::string_view key) const {
    const ResetOnExit reset{Select(key)};
    if (!reset.statement || sqlite3_column_type(reset.statement, 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(reset.statement, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> SqliteStore::FindFloat(std::string_view key) const {
    const ResetOnExit reset{Select(key)};
    if (!reset.statement || sqlite3_column_type(reset.statement, 0) != SQLITE_FLOAT) return std::nullopt;
    return static_cast<float>(sqlite3_column_double(reset.statement, 0));
}

std::optional<std::string> SqliteStore::FindString(std::string_view key) const {
    const ResetOnExit reset{Select(key)};
    if (!reset.statement || sqlite3_column_type(reset.statement, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(reset.statement, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(reset.statement, 0)));
}

bool SqliteStore::HasKey(std::string_view key) const {
    const ResetOnExit reset{Select(key)};
    return reset.statement != nullptr;
}

void SqliteStore::BeginFrameTransaction() {
    if (sqlite3_get_autocommit(db_)) Run(begin_.get(), "starting a transaction");
}

void SqliteStore::Write(sqlite3_stmt* statement, const char* action) {
    BeginFrameTransaction();
    Run(statement, action);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    BindKey(upsert_.get(), key);
    sqlite3_bind_int(upsert_.get(), 2, value);
    Write(upsert_.get(), "writing a key");
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    BindKey(upsert_.get(), key);
    sqlite3_bind_double(upsert_.get(), 2, static_cast<double>(value));
    Write(upsert_.get(), "writing a key");
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    BindKey(upsert_.get(), key);
    sqlite3_bind_text(upsert_.get(), 2, TextOf(value), static_cast<int>(value.size()), SQLITE_STATIC);
    Write(upsert_.get(), "writing a key");
}

void SqliteStore::DeleteKey(std::string_view key) {
    BindKey(delete_.get(), key);
    Write(delete_.get(), "deleting a key");
}

void SqliteStore::DeleteAll() { Write(deleteAll_.get(), "deleting every key"); }

void SqliteStore::Commit() {
    if (sqlite3_get_autocommit(db_)) return;
    if (Run(commit_.get(), "committing the frame")) failing_ = false;
}

}  // namespace engine
