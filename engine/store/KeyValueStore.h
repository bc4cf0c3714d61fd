// KeyValueStore: the persistent typed key-value store behind the game's save (int, float, string).
// Each key holds one value of one type; a set replaces it. Sets are visible to reads at once and
// durable after Commit(), which the frame driver calls through Store::EndFrame() at the end of each frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // nullopt when the key is missing or holds another type.
    virtual std::optional<int> FindInt(std::string_view key) const = 0;
    virtual std::optional<float> FindFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> FindString(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    // Every key that holds a value, in key order: what a recording keeps of the save it starts on.
    virtual std::vector<std::string> Keys() const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Commit() = 0;  // makes every change so far durable
    // The last call before the store goes: commits and puts everything where the next run finds it.
    // False when some of it could not be stored (the store logs what and where it kept it instead).
    virtual bool Close() {
        Commit();
        return true;
    }

    int GetInt(std::string_view key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const {
        return FindFloat(key).value_or(defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        auto value = FindString(key);
        return value ? std::move(*value) : std::string(defaultValue);
    }
};

}  // namespace engine
