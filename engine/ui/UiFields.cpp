/*
 * Reads one template field at a time into the caller's variable, which is written only after the
 * whole value has passed its checks.
 */
#include "engine/ui/UiFields.h"

#include "engine/core/Log.h"

namespace engine {

namespace uifields {

void ReadVec2(const nlohmann::json& fields, const char* key, Vec2& value) {
    const auto it = fields.find(key);
    // An absent field is normal and is not logged.
    if (it == fields.end()) return;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        Log::Error("UI field \"{0}\" must be an array of 2 numbers; default kept", key);
        return;
    }
    value = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void ReadColor(const nlohmann::json& fields, const char* key, Color& value) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    const std::optional<Color> parsed = it->is_string() ? ParseColor(it->get<std::string>()) : std::nullopt;
    if (!parsed) {
        Log::Error("UI field \"{0}\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"; default kept", key);
        return;
    }
    value = *parsed;
}

// Not a template, so the header's ReadChoice can report without including the log.
void ReportBadChoice(const char* key, std::string_view text) {
    Log::Error("UI field \"{0}\" has an unknown value \"{1}\"; default kept", key, text);
}

}  // namespace uifields
}  // namespace engine
