// OrderedMap: a map that is walked in the order its keys were first inserted (the game visits worlds,
// slots and levels in file order, and its saves list entries in the order they were made). Assigning to an existing key keeps
// its place. Values live in a vector: pointers to them stay valid until the next insertion of a new key.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Inserts or replaces; returns the stored value.
    Value& InsertOrAssign(const Key& key, Value value) {
        if (const auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return entries_[it->second].second;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }

    const Value* Find(const Key& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(const Key& key) const { return index_.contains(key); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace engine
