// UiFields: reading the authoring fields of the UI components from node templates: vectors of two
// numbers, "#RRGGBB" / "#RRGGBBAA" colours and named choices. A malformed value is logged and the
// field keeps its default.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ColorText.h"
#include "engine/math/Math.h"

namespace engine {

namespace uifields {

void ReadVec2(const nlohmann::json& fields, const char* key, Vec2& value);
void ReadColor(const nlohmann::json& fields, const char* key, Color& value);

// A named choice: `names` lists the accepted texts in the order of the enumeration's values.
template <class E, std::size_t N>
void ReadChoice(const nlohmann::json& fields, const char* key, const char* const (&names)[N], E& value);

void ReportBadChoice(const char* key, std::string_view text);

template <class E, std::size_t N>
void ReadChoice(const nlohmann::json& fields, const char* key, const char* const (&names)[N], E& value) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    const std::string text = it->get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) {
            value = static_cast<E>(i);
            return;
        }
    ReportBadChoice(key, text);
}

}  // namespace uifields
}  // namespace engine
