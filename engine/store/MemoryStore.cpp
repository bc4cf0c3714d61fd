/*
 * Changes, lists and copies the entries of an in-memory map whose values carry their own type. A
 * write replaces whatever type the key had, and CopyTo replays the entries through the target's
 * typed setters, so a number arrives as a number and not as text.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        // Assigning into the string already there reuses its buffer.
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);
        } else {
            it->second = std::string(value);
        }
        return;
    }
    values_.emplace(std::string(key), std::string(value));
}

void MemoryStore::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

// Only sets: a key that `into` alone holds stays there, so ReopeningStore::Retry clears its target
// first.
void MemoryStore::CopyTo(KeyValueStore& into) const {
    for (const auto& [key, value] : values_) {
        if (const auto* number = std::get_if<int>(&value)) {
            into.SetInt(key, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            into.SetFloat(key, *real);
        } else {
            into.SetString(key, std::get<std::string>(value));
        }
    }
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

}  // namespace engine
