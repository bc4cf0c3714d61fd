// LocalSave: the game's static facade over the current key-value store (engine::Store::Current()).
// Adds booleans (stored as int, only 1 reads true), doubles as text and JSON-encoded lists. Main thread
// only; a set is visible to the next read at once and durable by the end of the frame (Store::EndFrame).
// Key names and builders live in framework/save/SaveKeys.h.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "framework/save/Serialization.h"

// A value that is not text but has a text form fmt can write (a number, a type with a formatter).
template <class T>
concept SaveKeyValue = !std::convertible_to<const T&, std::string_view> && fmt::is_formattable<T>::value;

class LocalSave {
public:
    static bool HasKey(std::string_view key);

    // A missing key, or a key that holds another type, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue = false);  // true only for a stored 1
    static void SetBool(std::string_view key, bool value);                 // 1 or 0

    // The same with the text form of a value as the key.
    template <SaveKeyValue T>
    static int GetInt(const T& value, int defaultValue) {
        return GetInt(std::string_view(fmt::format("{}", value)), defaultValue);
    }
    template <SaveKeyValue T>
    static void SetInt(const T& value, int v) {
        SetInt(std::string_view(fmt::format("{}", value)), v);
    }

    // Reads that tell a failure apart: nullopt when the key is missing or holds another type
    // (HasKey says which). For hand-edited or damaged saves; the caller picks the fallback.
    static std::optional<int> TryGetInt(std::string_view key);
    static std::optional<float> TryGetFloat(std::string_view key);
    static std::optional<std::string> TryGetString(std::string_view key);

    // Doubles kept as text (the "Gold" balance): general format with up to 15 significant digits
    // ("1.23456789012346E+15" from 1e15 up), read back with the strict decimal parse.
    static void SetDouble(std::string_view key, double value);
    // nullopt when the key is missing, is not a string, or its text is not a number.
    static std::optional<double> TryGetDouble(std::string_view key);
    // The default when missing; the default and a warning naming the key when the text is not a number.
    static double GetDouble(std::string_view key, double defaultValue = 0.0);

    // Lists as the JSON text of Serialization<T> ({"target":[1,2]}). A missing or empty key reads as an
    // empty list; text that does not decode reads as an empty list with a warning (the text is kept).
    template <class T>
    static std::vector<T> GetList(std::string_view key);
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list);

    static void DeleteAll();  // removes every key
    static void SaveAll();    // makes every set so far durable now

private:
    static void WarnUndecodable(std::string_view key, std::string_view problem);
};

template <class T>
std::vector<T> LocalSave::GetList(std::string_view key) {
    const std::string text = GetString(key);
    if (text.empty()) return {};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        WarnUndecodable(key, "it is not JSON");
        return {};
    }
    const auto target = json.is_object() ? json.find("target") : json.end();
    if (target == json.end() || !target->is_array()) {
        WarnUndecodable(key, "it has no \"target\" list");
        return {};
    }
    std::vector<T> list;
    for (const nlohmann::json& item : *target) {
        if (!engine::Holds<T>(item)) {
            WarnUndecodable(key, fmt::format("an item is {0}", item.type_name()));
            return {};
        }
        list.push_back(item.get<T>());
    }
    return list;
}

template <class T>
void LocalSave::SetList(std::string_view key, const std::vector<T>& list) {
    SetString(key, nlohmann::json(Serialization<T>{list}).dump());
}
