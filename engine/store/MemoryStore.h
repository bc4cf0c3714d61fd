// MemoryStore: a KeyValueStore that lives in memory only. The store of tests and of a run whose save
// file cannot be written; Commit() has nothing to do.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
public:
    std::optional<int> FindInt(std::string_view key) const override { return Find<int>(key); }
    std::optional<float> FindFloat(std::string_view key) const override { return Find<float>(key); }
    std::optional<std::string> FindString(std::string_view key) const override {
        return Find<std::string>(key);
    }

    void SetInt(std::string_view key, int value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::vector<std::string> Keys() const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }
    void Commit() override {}

    void CopyTo(KeyValueStore& into) const;  // sets every key of this store in `into`

private:
    using Value = std::variant<int, float, std::string>;

    template <class T>
    std::optional<T> Find(std::string_view key) const {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        // Null when the variant holds another type; numbers are not converted. After SetInt("a",
        // 3), FindFloat("a") is nullopt.
        const T* value = std::get_if<T>(&it->second);
        return value ? std::optional<T>(*value) : std::nullopt;
    }
    template <class T>
    void Set(std::string_view key, T value) {
        if (const auto it = values_.find(key); it != values_.end()) {
            it->second = value;
        } else {
            values_.emplace(std::string(key), value);
        }
    }

    // std::less<> lets find() compare a string_view directly; a std::string is built only to
    // insert a new key.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
