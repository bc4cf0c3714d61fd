/*
 * Parses "#RRGGBB" or "#RRGGBBAA" into channels from 0 to 1; other text logs a warning and yields
 * the caller's fallback.
 */
#include "engine/anim/FieldRead.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine::fields {

Color ParseColor(std::string_view text, Color fallback) {
    const bool shaped = text.size() > 1 && text[0] == '#' && (text.size() == 7 || text.size() == 9);
    unsigned value = 0;
    if (shaped) {
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
        // Parsing stops at the first non-hex character, so "#12G456" fails the end check.
        if (error == std::errc() && end == text.data() + text.size()) {
            // Opaque alpha is appended: FF8000 becomes FF8000FF.
            if (text.size() == 7) value = (value << 8) | 0xFF;
            return {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                    (value & 0xFF) / 255.0f};
        }
    }
    Log::Warning("Colour \"{0}\" is not #RRGGBB or #RRGGBBAA; using the default", text);
    return fallback;
}

}  // namespace engine::fields
