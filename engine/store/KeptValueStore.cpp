/*
 * Records sets and deletes as numbered changes on an in-memory map, for a derived store to write
 * out later. Deletion only marks the entry as not present, so reads miss it while the store can
 * still see what to remove.
 */
#include "engine/store/KeptValueStore.h"

namespace engine {

KeptValueStore::Entry& KeptValueStore::Slot(std::string_view key) {
    auto it = entries_.find(key);
    // The new entry has change 0, which the stores take as nothing to write, so the caller must
    // follow with Touch or Remove.
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{0, false}).first;
    return it->second;
}

void KeptValueStore::SetString(std::string_view key, std::string_view value) {
    Entry& entry = Slot(key);
    if (std::string* text = std::get_if<std::string>(&entry.value)) {
        text->assign(value);  // keeps its buffer: gold text changes every frame
    } else {
        entry.value = std::string(value);
    }
    Touch(entry);
}

bool KeptValueStore::HasKey(std::string_view key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.present;
}

std::vector<std::string> KeptValueStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : entries_)
        if (entry.present) keys.push_back(key);
    return keys;
}

void KeptValueStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    // Deleting a missing or already deleted key takes no number and so causes no write.
    if (it != entries_.end() && it->second.present) Remove(it->second);
}

void KeptValueStore::DeleteAll() {
    for (auto& [key, entry] : entries_)
        if (entry.present) Remove(entry);
}

}  // namespace engine
