// Readers of the fields template components share: numbers, texts, vectors, ranges, named choices (colours
// are in ColorText.h). A wrong value is logged with its source and keeps its default; a typo never stops a load.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/math/Math.h"

namespace engine {

float ReadNumber(const nlohmann::json& fields, const char* key, float fallback, std::string_view source);
std::string_view ReadString(const nlohmann::json& fields, const char* key, std::string_view fallback,
                            std::string_view source);
// [x, y] and [x, y, z]
Vec2 ReadVec2(const nlohmann::json& fields, const char* key, Vec2 fallback, std::string_view source);
Vec3 ReadVec3(const nlohmann::json& fields, const char* key, Vec3 fallback, std::string_view source);
// [min, max], or a single number for both.
void ReadRange(const nlohmann::json& fields, const char* key, float range[2], std::string_view source);

void ReportUnknownChoice(std::string_view source, const char* key, const nlohmann::json& value);

// Whether `value` is an array of `count` numbers.
bool AreNumbers(const nlohmann::json& value, std::size_t count);

// A field whose wrong type leaves the whole component to its defaults: the reader notes it and goes on, the
// template loader takes the note after ReadFields and starts the component over. No exception, so the
// browser's build (which has none) reads damaged templates the same way.
void NoteWrongType(const char* key, const nlohmann::json& value);
std::string TakeWrongTypeNote();  // the first note since the last take; empty when none

// A plain field (true/false, a number, a text); the fallback when it is missing or of the wrong type.
template <class T>
T FieldValue(const nlohmann::json& fields, const char* key, const T& fallback) {
    const auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (Holds<T>(*it)) return it->template get<T>();
    NoteWrongType(key, *it);
    return fallback;
}

// A named choice: `names` lists the accepted texts in the order of the enumeration's values.
template <class E, std::size_t N>
void ReadChoice(const nlohmann::json& fields, const char* key, const char* const (&names)[N], E& value,
                std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    if (it->is_string())
        for (std::size_t i = 0; i < N; ++i)
            if (it->get_ref<const std::string&>() == names[i]) {
                value = static_cast<E>(i);
                return;
            }
    ReportUnknownChoice(source, key, *it);
}

}  // namespace engine
