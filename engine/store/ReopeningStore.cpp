#include "engine/store/ReopeningStore.h"

#include "engine/core/Log.h"

namespace engine {

ReopeningStore::ReopeningStore(std::filesystem::path file, SaveLock lock, std::unique_ptr<MemoryStore> memory)
    : file_(std::move(file)), lock_(std::move(lock)), memory_(std::move(memory)) {}

KeyValueStore& ReopeningStore::Current() const {
    if (saved_) return *saved_;
    return *memory_;
}

void ReopeningStore::Commit() {
    if (saved_) {
        saved_->Commit();
        return;
    }
    if (givenUp_ || --framesToRetry_ > 0) return;
    framesToRetry_ = kRetryFrames;
    Retry();
}

void ReopeningStore::Retry() {
    if (!lock_.Held()) lock_ = SaveLock::Take(file_);  // its file could not be made at start
    if (lock_.TakenByAnother()) {
        givenUp_ = true;
        Log::Warning("Save file {0} is now another copy's; this run keeps its progress in memory only",
                     file_.string());
        return;
    }
    auto store = SqliteStore::Open(file_, std::move(lock_), SqliteStore::Failure::Quiet);
    if (!store) return;
    // The memory holds all the save held plus this run's play: it replaces the file's keys in one fold.
    store->DeleteAll();
    memory_->CopyTo(*store);
    store->Commit();
    saved_ = std::move(store);
    memory_.reset();
    Log::Info("Save file {0} is written again; this run's progress is kept in it from now on", file_.string());
}

}  // namespace engine
