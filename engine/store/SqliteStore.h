// SqliteStore: the KeyValueStore on a SQLite file (WAL journal), the desktop save. Sets go into one open
// transaction that Commit() ends, so a frame's changes land together and a killed process loses at most
// the frame under way, never the file. Owned by Store (see Store.h); main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens `file`, creating it (and its folder) when missing. A file that is not a database, is
    // damaged or cannot be read is logged, set aside as "<name>.damaged-<time>" and replaced by a
    // fresh one. nullptr (logged) when the file or its folder cannot be written.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);
    ~SqliteStore() override;  // commits, then closes (folding the journal back into the file)
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int> FindInt(std::string_view key) const override;
    std::optional<float> FindFloat(std::string_view key) const override;
    std::optional<std::string> FindString(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override;

    const std::filesystem::path& File() const { return file_; }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    SqliteStore(sqlite3* db, std::filesystem::path file);
    bool Prepare();
    Statement PrepareOne(const char* sql) const;
    sqlite3_stmt* Select(std::string_view key) const;  // stepped to its row, or nullptr; reset by caller
    void Write(sqlite3_stmt* statement, const char* action);
    void BeginFrameTransaction();
    bool Run(sqlite3_stmt* statement, const char* action) const;
    void Report(const char* action, int code) const;

    sqlite3* db_;
    std::filesystem::path file_;
    Statement select_, upsert_, delete_, deleteAll_, begin_, commit_;
    mutable bool failing_ = false;  // an error is logged once until a commit succeeds again
};

}  // namespace engine
