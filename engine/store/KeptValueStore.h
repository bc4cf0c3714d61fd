// KeptValueStore: a KeyValueStore that keeps every value in memory, as the browser's stores do: reads
// come from memory, and every set or delete marks its key with the number of that change, so the store
// below knows what to write. A deleted key stays, not present, until its store forgets it. Where the
// values go, and when, is the store's (Commit).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {

class KeptValueStore : public KeyValueStore {
public:
    std::optional<int> FindInt(std::string_view key) const final { return Find<int>(key); }
    std::optional<float> FindFloat(std::string_view key) const final { return Find<float>(key); }
    std::optional<std::string> FindString(std::string_view key) const final { return Find<std::string>(key); }

    void SetInt(std::string_view key, int value) final { Set(key, value); }
    void SetFloat(std::string_view key, float value) final { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) final;

    bool HasKey(std::string_view key) const final;
    std::vector<std::string> Keys() const final;
    void DeleteKey(std::string_view key) final;
    void DeleteAll() final;

protected:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool present = true;        // false: deleted, until the store has removed it where it writes
        std::uint64_t changed = 0;  // the change that last touched it; 0: as stored
    };

    Entry& Slot(std::string_view key);  // created, not present, when missing
    void Touch(Entry& entry) {
        entry.present = true;
        entry.changed = ++changes_;
    }
    void Remove(Entry& entry) {  // deleted by a new change
        Touch(entry);
        entry.present = false;
    }
    void KeepAsStored(std::string key, Value value) { entries_.insert_or_assign(std::move(key), Entry{std::move(value)}); }

    std::map<std::string, Entry, std::less<>> entries_;
    std::uint64_t changes_ = 0;  // changes so far

private:
    template <class T>
    std::optional<T> Find(std::string_view key) const {
        const auto it = entries_.find(key);
        if (it == entries_.end() || !it->second.present) return std::nullopt;
        const T* value = std::get_if<T>(&it->second.value);
        return value ? std::optional<T>(*value) : std::nullopt;
    }
    template <class T>
    void Set(std::string_view key, T value) {
        Entry& entry = Slot(key);
        entry.value = value;
        Touch(entry);
    }
};

}  // namespace engine
