/*
 * Converts hex colour text to float channels. ParseColor is strict and silent; ReadColor wraps it
 * for JSON fields and adds the warning and the fallback.
 */
#include "engine/core/ColorText.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    // Both lengths are odd, so after the '#' the digits always form whole pairs and text[i + 1]
    // stays in range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "F2" is 15 * 16 + 2 = 242, about 0.949. With six digits the fourth channel keeps its 1,
        // fully opaque.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color ReadColor(const nlohmann::json& fields, const char* key, Color fallback, std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (it->is_string())
        if (auto color = ParseColor(it->get_ref<const std::string&>())) return *color;
    Log::Warning("{0}: \"{1}\" is not a colour (#RRGGBB or #RRGGBBAA): {2}", source, key, it->dump());
    return fallback;
}

}  // namespace engine
