#include "engine/store/ReopeningStore.h"

#include "engine/core/Log.h"
#include "engine/store/SaveFiles.h"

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

bool ReopeningStore::Close() {
    if (!saved_ && !givenUp_) Retry();  // a last chance for all the run played
    if (saved_) return saved_->Close();
    if (givenUp_) return true;  // another copy's save: this run was a memory-only one, and said so
    std::string problem;
    if (const auto kept = savefiles::KeepElsewhere(file_, *memory_, problem)) {
        Log::Error("Save file {0} could not be written in this run; its play is not stored in it. Kept the "
                   "whole game as {1}: put it in place of {0} to play on from it",
                   file_.string(), kept->string());
    } else {
        Log::Error("Save file {0} could not be written in this run, nor any other place ({1}); its play is "
                   "lost",
                   file_.string(), problem);
    }
    return false;
}

void ReopeningStore::Retry() {
    if (!lock_.Held()) lock_ = SaveLock::Take(file_);  // its file could not be made at start
    if (lock_.TakenByAnother()) {
        givenUp_ = true;
        Log::Warning("Save file {0} is now another copy's; this run keeps its progress in memory only",
                     file_.string());
        return;
    }
    SqliteStore::OpenResult opened = SqliteStore::OpenUnder(file_, std::move(lock_), SqliteStore::Failure::Quiet);
    if (auto* failure = std::get_if<SqliteStore::OpenFailure>(&opened)) {
        lock_ = std::move(failure->lock);
        return;
    }
    auto store = std::move(std::get<std::unique_ptr<SqliteStore>>(opened));
    // The memory holds all the save held plus this run's play: it replaces the file's keys in one fold.
    store->DeleteAll();
    memory_->CopyTo(*store);
    store->Commit();
    saved_ = std::move(store);
    memory_.reset();
    Log::Info("Save file {0} is written again; this run's progress is kept in it from now on", file_.string());
}

}  // namespace engine
