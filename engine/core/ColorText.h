// Colours written as text in templates and materials: "#RRGGBB" or "#RRGGBBAA".
// A malformed text is logged with its source and gives the fallback, so a typo never stops a load.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"

namespace engine {

std::optional<Color> ParseColor(std::string_view text);
// fields[key] as a colour; absent: fallback; malformed: a warning naming `source`, then fallback.
Color ReadColor(const nlohmann::json& fields, const char* key, Color fallback, std::string_view source);

}  // namespace engine
