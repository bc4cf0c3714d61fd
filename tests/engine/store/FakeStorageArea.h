// A page's storage area in memory, shared by the store under test and the test that inspects it;
// it can refuse writes as a full browser storage does.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/store/LocalStorageStore.h"

struct FakeStorage {
    std::map<std::string, std::string, std::less<>> items;
    bool refuseWrites = false;
};

class FakeStorageArea final : public engine::StorageArea {
public:
    explicit FakeStorageArea(std::shared_ptr<FakeStorage> storage) : storage_(std::move(storage)) {}
    std::optional<std::string> GetItem(std::string_view key) const override {
        const auto it = storage_->items.find(key);
        return it == storage_->items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool SetItem(std::string_view key, std::string_view value) override {
        if (storage_->refuseWrites) return false;
        // An overwrite keeps the item's buffer, as the browser's own storage does for the C++ heap.
        if (const auto it = storage_->items.find(key); it != storage_->items.end()) {
            it->second.assign(value);
        } else {
            storage_->items.emplace(std::string(key), std::string(value));
        }
        return true;
    }
    void RemoveItem(std::string_view key) override {
        if (const auto it = storage_->items.find(key); it != storage_->items.end()) storage_->items.erase(it);
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : storage_->items) keys.push_back(key);
        return keys;
    }

private:
    std::shared_ptr<FakeStorage> storage_;
};

inline std::unique_ptr<engine::LocalStorageStore> OpenLocalStorage(std::shared_ptr<FakeStorage> storage) {
    return std::make_unique<engine::LocalStorageStore>(std::make_unique<FakeStorageArea>(std::move(storage)));
}
