#include "engine/store/Store.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/FrameJournal.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SaveFiles.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> current = std::make_unique<MemoryStore>();
    return current;
}

// "file:" URI of a path: every byte outside the unreserved set is percent-encoded.
std::string FileUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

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

// The frames journalled since the last fold, on top of the file's rows; the journal is only read.
void ReplayFrames(sqlite3* db, const fs::path& file, MemoryStore& into) {
    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW) {
        const auto generation = static_cast<std::uint32_t>(sqlite3_column_int64(version, 0));
        const fs::path journal = FrameJournal::PathFor(file);
        FrameJournal::ReportIgnoredTail(journal, FrameJournal::Read(journal, generation, into));
    }
    sqlite3_finalize(version);
}

// Reads what it can of a save that cannot be written; immutable, so nothing is created beside it.
// SQLite's own journal is not seen when it was never folded back into the file (immutable).
std::unique_ptr<MemoryStore> ReadSnapshot(const fs::path& file) {
    auto snapshot = std::make_unique<MemoryStore>();
    std::error_code ec;
    if (!fs::exists(file, ec)) return snapshot;
    sqlite3* db = nullptr;
    sqlite3_stmt* rows = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(FileUri(file).c_str(), &db, flags, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) CopyRow(rows, *snapshot);
        ReplayFrames(db, file, *snapshot);
    } else {
        Log::Warning("Save file {0} cannot be read either ({1}); this run starts from a fresh game",
                     file.string(), sqlite3_errmsg(db));
    }
    sqlite3_finalize(rows);
    sqlite3_close_v2(db);
    return snapshot;
}

}  // namespace

void Store::Use(std::unique_ptr<KeyValueStore> store) {
    Slot() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

KeyValueStore& Store::Current() { return *Slot(); }

std::unique_ptr<KeyValueStore> Store::OpenFile(const fs::path& file) {
    if (auto store = SqliteStore::Open(file)) return store;
    return ReadSnapshot(file);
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
