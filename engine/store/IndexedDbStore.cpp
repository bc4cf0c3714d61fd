/*
 * Turns numbered changes in memory into database transactions that may overlap. The constructor
 * loads the records, then deals with an old localStorage save. From then on each set or delete
 * takes the next number from changes_, Commit and CommitNow pass what lies above durable_ to the
 * database through Send, and Settle raises durable_ when a transaction is confirmed. Only then
 * does Forget drop deleted entries, set-aside texts and the old items, so a failed transaction
 * loses nothing that a later one needs.
 */
#include "engine/store/IndexedDbStore.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace engine {
namespace {

std::string Stamped(std::string_view what) { return std::string(what) + "-" + std::to_string(std::time(nullptr)); }

}  // namespace

IndexedDbStore::IndexedDbStore(std::vector<Record> records, std::unique_ptr<SaveDatabase> database,
                               std::unique_ptr<StorageArea> oldSave, Clock clock)
    : database_(std::move(database)), oldSave_(std::move(oldSave)), clock_(std::move(clock)) {
    // Read before the move below gives the vector away. Damaged records count too: a database
    // holding nothing but unreadable values is not empty, so the old save is kept aside and not
    // moved in.
    const bool empty = records.empty();
    Load(std::move(records));
    TakeOldSave(empty);
}

void IndexedDbStore::Load(std::vector<Record> records) {
    for (Record& record : records) {
        if (!record.isText) {
            SetAsideDamaged(record.key, record.text, "not a text");
        } else if (auto value = LocalStorageStore::Decode(record.text)) {
            KeepAsStored(std::move(record.key), std::move(*value));
        } else {
            SetAsideDamaged(record.key, record.text, record.text.empty() ? "empty" : "not a value of the game");
        }
    }
}

// Earlier versions kept the save in localStorage, one item per key. Into an empty database it moves
// whole; beside a save of the database (a move whose removal a kill undid, or a run that found the
// database refused) it is kept aside, as the database's save is the one this version played on.
void IndexedDbStore::TakeOldSave(bool databaseEmpty) {
    if (!oldSave_) return;
    const std::string_view prefix = LocalStorageStore::kPrefix;
    nlohmann::json kept = nlohmann::json::object();
    for (std::string& item : oldSave_->Keys()) {
        if (!item.starts_with(prefix)) continue;
        const std::optional<std::string> text = oldSave_->GetItem(item);
        if (!text) continue;
        const std::string key = item.substr(prefix.size());
        if (!databaseEmpty) {
            kept[key] = *text;
        } else if (auto value = LocalStorageStore::Decode(*text)) {
            // Unlike a loaded record, the value gets a change number: the database does not hold
            // it yet, and Send skips entries at 0.
            Entry& entry = Slot(key);
            entry.value = std::move(*value);
            Touch(entry);
        } else {
            SetAsideDamaged(key, *text, text->empty() ? "empty" : "not a value of the game");
        }
        oldItems_.push_back(std::move(item));
    }
    if (oldItems_.empty()) return;
    if (databaseEmpty) {
        Log::Info("Moving the save of an earlier version ({0} items) from localStorage into IndexedDB", oldItems_.size());
    } else {
        const std::string name = Stamped("localStorage");
        Log::Warning("localStorage still holds a save ({0} items) beside the one in IndexedDB; kept it aside as {1}",
                     oldItems_.size(), name);
        KeepAside(name, kept.dump());
    }
    // The last number given out covers the whole move: with three readable items and no changes
    // before them the numbers are 1 to 3, and the old items go once durable_ reaches 3.
    oldSaveChange_ = changes_;
}

void IndexedDbStore::KeepAside(std::string name, std::string text) {
    asides_.push_back({std::move(name), std::move(text), ++changes_});
}

void IndexedDbStore::SetAsideDamaged(const std::string& key, const std::string& text, std::string_view problem) {
    const std::string name = Stamped("damaged") + "/" + key;
    Log::Warning("Saved value of {0} cannot be read ({1}); kept it as {2} and using the default", key, problem, name);
    KeepAside(name, text);
    Remove(Slot(key));  // the damaged value leaves the save in the same transaction
    Store::NoteSetAside();
}

void IndexedDbStore::Commit() {
    if (clock_() - lastSendSeconds_ >= kCommitSeconds) Send();
}

void IndexedDbStore::CommitNow() { Send(); }

void IndexedDbStore::Send() {
    // Nothing is sent when all is committed or the newest change is already in flight. Otherwise
    // the batch starts after durable_, not sent_: with durable_ 5, sent_ 8 and changes_ 10 it
    // carries 6 to 10, so it is complete even if transaction 8 fails.
    if (changes_ == durable_ || changes_ == sent_ || !database_->MayWrite()) return;
    for (const auto& [key, entry] : entries_) {
        if (entry.changed <= durable_) continue;
        if (entry.present) {
            LocalStorageStore::EncodeInto(entry.value, text_);
            database_->Put(key, text_);
        } else {
            database_->Remove(key);
        }
    }
    for (const Aside& aside : asides_) database_->SetAside(aside.name, aside.text);
    // Taken before the outcome is known, so Commit retries a transaction that could not start
    // after kCommitSeconds, not on the next frame.
    lastSendSeconds_ = clock_();
    std::string problem;
    if (database_->Send(changes_, problem)) {
        sent_ = changes_;
    } else {
        Settle(changes_, false, problem);
    }
}

void IndexedDbStore::Settle(std::uint64_t id, bool committed, std::string_view problem) {
    if (!committed) {
        if (!failing_)
            Log::Error("Save cannot be written to the browser's database ({0}); this run keeps its progress in "
                       "memory and tries again every second",
                       problem);
        failing_ = true;
        if (sent_ == id) sent_ = durable_;  // nothing newer in flight: the next commit sends it all again
        return;
    }
    if (failing_) Log::Info("Save in the browser's database is written again");
    failing_ = false;
    // A late answer for an older transaction must not move durable_ back.
    if (id <= durable_) return;
    durable_ = id;
    Forget(id);
}

// What a committed transaction made durable needs no memory of its own any more.
void IndexedDbStore::Forget(std::uint64_t upTo) {
    // A key touched again after the send has a number above upTo and stays, as do present entries,
    // which reads still need.
    std::erase_if(entries_, [upTo](const auto& item) { return !item.second.present && item.second.changed <= upTo; });
    std::erase_if(asides_, [upTo](const Aside& aside) { return aside.change <= upTo; });
    if (oldSaveChange_ == 0 || oldSaveChange_ > upTo) return;
    for (const std::string& item : oldItems_) oldSave_->RemoveItem(item);
    Log::Info("The save is in IndexedDB; removed its {0} old items from localStorage", oldItems_.size());
    oldItems_.clear();
    oldSaveChange_ = 0;
}

}  // namespace engine
