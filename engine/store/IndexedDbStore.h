// IndexedDbStore: the browser's KeyValueStore, kept in an IndexedDB database (the SaveDatabase seam
// below). The page reads the whole save before the game starts and hands it in, so reads come from
// memory. A commit sends, as one transaction, every key changed since the last transaction the
// database confirmed: a kill at any moment leaves one whole earlier state, a transaction that failed
// is folded into the next one, and the game plays on while one is in flight.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/store/KeptValueStore.h"
#include "engine/store/LocalStorageStore.h"

namespace engine {

// One database: an object store of the save's values (the texts of LocalStorageStore::Encode, by key)
// and one of the records set aside (damaged values, an older save replaced). What is put, removed and
// set aside between two Send()s is one transaction.
class SaveDatabase {
public:
    virtual ~SaveDatabase() = default;
    virtual void Put(std::string_view key, std::string_view text) = 0;
    virtual void Remove(std::string_view key) = 0;
    virtual void SetAside(std::string_view name, std::string_view text) = 0;
    // Starts the transaction; its end reaches IndexedDbStore::Settle(id, ...). False, with `problem`,
    // when it could not start: then nothing of it is stored and nothing is settled.
    virtual bool Send(std::uint64_t id, std::string& problem) = 0;
    // False while another tab writes this save: nothing is sent and every change waits in memory.
    virtual bool MayWrite() const = 0;
};

class IndexedDbStore final : public KeptValueStore {
public:
    struct Record {
        std::string key;
        std::string text;    // the value's text; its JSON form when it is no text at all
        bool isText = true;
    };
    using Clock = std::function<double()>;  // seconds of wall time
    static constexpr double kCommitSeconds = 1;  // at most one transaction a second while playing

    // `records`: the database's values as read. `oldSave` (may be null): the page's localStorage,
    // where earlier versions kept the save; it moves into the database when the database holds none,
    // else it is set aside there, and its items are removed once that transaction committed.
    // A value that cannot be read is set aside, the key left at its default (Store::NoteSetAside).
    IndexedDbStore(std::vector<Record> records, std::unique_ptr<SaveDatabase> database,
                   std::unique_ptr<StorageArea> oldSave, Clock clock);

    // Called every frame: sends the changes when kCommitSeconds have passed since the last send.
    void Commit() override;
    // Sends the changes now: the page may be going away, or the player just paid for something.
    void CommitNow();
    // The end of transaction `id`: committed, or failed for `problem` (its changes go with the next).
    void Settle(std::uint64_t id, bool committed, std::string_view problem);

    // Every change so far is committed.
    bool Durable() const { return durable_ == changes_; }

private:
    struct Aside {
        std::string name, text;
        std::uint64_t change;
    };

    void Load(std::vector<Record> records);
    void TakeOldSave(bool databaseEmpty);
    void KeepAside(std::string name, std::string text);
    void SetAsideDamaged(const std::string& key, const std::string& text, std::string_view problem);
    void Send();
    void Forget(std::uint64_t upTo);

    std::unique_ptr<SaveDatabase> database_;
    std::unique_ptr<StorageArea> oldSave_;
    Clock clock_;
    std::vector<Aside> asides_;          // until committed
    std::vector<std::string> oldItems_;  // the old save's items, removed once oldSaveChange_ is committed
    std::uint64_t oldSaveChange_ = 0;
    std::uint64_t durable_ = 0;          // every change up to this one is committed
    std::uint64_t sent_ = 0;             // the last change sent in a transaction still standing
    double lastSendSeconds_ = -kCommitSeconds;
    bool failing_ = false;               // one line per run of failed commits
    std::string text_;                   // reused by every commit
};

}  // namespace engine
