// SqliteStore: the KeyValueStore on a SQLite file (WAL journal), the desktop save. The whole save is held
// in memory; Commit() appends the frame's changes as one record to the frame journal beside the file
// ("<save>.frames", see FrameJournal.h), and every few seconds, on DeleteAll and on close the journal is
// folded into SQLite in one synced transaction and emptied. Opening replays the journal, so a killed
// process loses at most the frame under way and a power cut at most the last frames, never the file.
// Owned by Store (see Store.h); main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/FrameJournal.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    enum class Failure { Logged, Quiet };  // Quiet: a retry, whose failure the first attempt reported

    // Open gave no store (and logged why, unless Quiet): the lock it was handed comes back, still
    // held unless the lock itself was the problem, so the caller can go on under it.
    struct OpenFailure {
        SaveLock lock;
    };
    using OpenResult = std::variant<std::unique_ptr<SqliteStore>, OpenFailure>;

    // Opens `file`, creating it when missing. A file that is not a database, is damaged or cannot be
    // read is logged, set aside as "<name>.damaged-<time>" and replaced by a fresh one. An OpenFailure
    // (logged unless Quiet) when the file or its folder cannot be written, when its frame journal
    // exists but cannot be read (it is left as it is, see OpenJournal), or when `lock` is not held
    // (another copy of the game has the save). The store keeps the lock until it closes.
    static OpenResult OpenUnder(const std::filesystem::path& file, SaveLock lock,
                                Failure failure = Failure::Logged);
    // The same under a lock taken here; nullptr on failure.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);
    ~SqliteStore() override;  // closes, unless Close() did
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int> FindInt(std::string_view key) const override;
    std::optional<float> FindFloat(std::string_view key) const override;
    std::optional<std::string> FindString(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    std::vector<std::string> Keys() const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Commit() override;
    // Commits and folds the journal back into the file. When that fails, the whole game is written
    // elsewhere (see savefiles::KeepElsewhere) and the log says what the save lacks and where it is.
    bool Close() override;
    // Closes `store` and hands back the lock it held, for a caller that goes on under it.
    static SaveLock CloseKeepingLock(std::unique_ptr<SqliteStore> store);

    const std::filesystem::path& File() const { return file_; }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    struct Deleted {};     // removed since the last fold; erased from memory by the fold
    struct Unreadable {};  // a value in the file of no type we read (hand-edited); kept as it is
    using Value = std::variant<Deleted, Unreadable, int, float, std::string>;
    struct Entry {
        Value value;
        bool inFrame = false;  // listed in frame_
        bool inFold = false;   // listed in fold_
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    SqliteStore(sqlite3* db, std::filesystem::path file, SaveLock lock);
    bool Prepare();
    Statement PrepareOne(const char* sql) const;
    bool Load();
    bool OpenJournal(bool freshSave);  // false when the journal is there but cannot be read
    void ReportUnreadableJournal(const std::string& why);
    std::filesystem::path KeepDamagedJournal(const std::filesystem::path& path, bool folded);
    bool FoldForClose();
    void Checkpoint();
    std::string Unstored() const;
    void KeepElsewhere();
    template <class T>
    std::optional<T> Find(std::string_view key) const;
    Entry& Slot(std::string_view key);  // the entry of `key`, created when missing, marked changed
    void MarkChanged(Entries::iterator entry);
    bool FoldDue() const;
    bool AppendFrame();
    bool Fold();  // one transaction with everything since the last fold, then an empty journal
    bool WriteFold();
    bool WriteEntry(const std::string& key, const Value& value);
    void ForgetFold();
    void ForgetFrame();
    bool Run(sqlite3_stmt* statement, const char* action) const;
    void Report(const char* action, int code) const;
    void ReportJournal(const char* problem);

    SaveLock lock_;  // first member, so it is released after everything else
    sqlite3* db_;
    std::filesystem::path file_;
    Statement upsert_, delete_, deleteAll_, begin_, commit_, rollback_;
    Entries entries_;
    std::vector<Entries::iterator> frame_;  // changed since the last Commit(); capacity kept
    std::vector<Entries::iterator> fold_;   // changed since the last fold; capacity kept
    bool frameClears_ = false;              // DeleteAll() since the last Commit()
    bool foldClears_ = false;               // DeleteAll() since the last fold
    FrameJournal journal_;                  // closed when the file cannot be opened: every frame folds
    std::uint32_t generation_ = 0;          // of the file (its user_version) and of journal records
    int framesSinceFold_ = 0;
    std::uint64_t foldAtBytes_;             // journal size that makes the next fold due
    mutable bool sqlFailing_ = false;       // an error is logged once until a fold succeeds again
    bool journalFailing_ = false;           // the same until an append succeeds again
    bool leaveFiles_ = false;               // closes without writing: the open found a journal it cannot read
    bool closed_ = false;
    bool unjournaled_ = false;              // a frame since the last fold is missing from the journal
    mutable std::string foldProblem_;       // why the last fold failed
};

}  // namespace engine
