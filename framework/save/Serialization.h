// JSON wrappers for stored collections. Serialization<T> carries a list as {"target":[...]};
// Serialization<TKey, TValue> carries a map as {"keys":[...],"values":[...]}, keeping the map's
// enumeration (insertion) order. Plain values; LocalSave's list functions and callers encode them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/OrderedMap.h"

template <class... T>
struct Serialization;

template <class T>
struct Serialization<T> {
    std::vector<T> target;
};

template <class TKey, class TValue>
struct Serialization<TKey, TValue> {
    std::vector<TKey> keys;
    std::vector<TValue> values;
    engine::OrderedMap<TKey, TValue> target;  // not written; rebuilt from keys and values when read

    // Rebuilds target from the first min(keys, values) pairs; a repeated key keeps its first place
    // and takes the later value.
    void OnAfterDeserialize() {
        target.clear();
        const std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i) target.InsertOrAssign(keys[i], values[i]);
    }
};

template <class T>
void to_json(nlohmann::json& json, const Serialization<T>& s) {
    json = nlohmann::json{{"target", s.target}};
}

template <class TKey, class TValue>
void to_json(nlohmann::json& json, const Serialization<TKey, TValue>& s) {
    // keys and values are written from target, in its order; the stored fields are not consulted.
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json values = nlohmann::json::array();
    for (const auto& [key, value] : s.target) {
        keys.push_back(key);
        values.push_back(value);
    }
    json = nlohmann::json{{"keys", std::move(keys)}, {"values", std::move(values)}};
}

template <class TKey, class TValue>
void from_json(const nlohmann::json& json, Serialization<TKey, TValue>& s) {
    json.at("keys").get_to(s.keys);
    json.at("values").get_to(s.values);
    s.OnAfterDeserialize();
}
