// ReopeningStore: the store of a run that found its save unwritable at start (a failing or full disk)
// while nothing else plays on it. It plays on a MemoryStore holding what the save held, tries every
// minute of play to open the save for writing again and, once it can, moves everything into it: from
// then on the run is saved as usual. Made by Store::OpenFile; main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SaveLock.h"
#include "engine/store/SqliteStore.h"

namespace engine {

class ReopeningStore final : public KeyValueStore {
public:
    static constexpr int kRetryFrames = 3600;  // a minute at 60 frames a second

    // `memory` holds the whole save as read from disk; `lock` may be unavailable (its file could not
    // be made), but must not be another copy's.
    ReopeningStore(std::filesystem::path file, SaveLock lock, std::unique_ptr<MemoryStore> memory);

    std::optional<int> FindInt(std::string_view key) const override { return Current().FindInt(key); }
    std::optional<float> FindFloat(std::string_view key) const override { return Current().FindFloat(key); }
    std::optional<std::string> FindString(std::string_view key) const override {
        return Current().FindString(key);
    }
    void SetInt(std::string_view key, int value) override { Current().SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { Current().SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Current().SetString(key, value); }
    bool HasKey(std::string_view key) const override { return Current().HasKey(key); }
    void DeleteKey(std::string_view key) override { Current().DeleteKey(key); }
    void DeleteAll() override { Current().DeleteAll(); }
    std::vector<std::string> Keys() const override { return Current().Keys(); }
    void Commit() override;
    // Tries the save once more; when it still cannot be written, the whole game is written elsewhere
    // (savefiles::KeepElsewhere) and the log says where.
    bool Close() override;

    bool Writes() const { return saved_ != nullptr; }  // the save is open for writing again

private:
    KeyValueStore& Current() const;
    void Retry();

    std::filesystem::path file_;
    SaveLock lock_;
    std::unique_ptr<MemoryStore> memory_;  // until the save opens
    std::unique_ptr<SqliteStore> saved_;
    int framesToRetry_ = kRetryFrames;
    bool givenUp_ = false;                 // the save has become another copy's
};

}  // namespace engine
