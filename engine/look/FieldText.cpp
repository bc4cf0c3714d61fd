/*
 * Looks up one key in a JSON object and returns its value, or the caller's fallback when the key
 * is absent or has the wrong type; only the wrong type is logged.
 */
#include "engine/look/FieldText.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

float ReadNumber(const nlohmann::json& fields, const char* key, float fallback, std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (it->is_number()) return it->get<float>();
    Log::Warning("{0}: \"{1}\" is not a number: {2}", source, key, it->dump());
    return fallback;
}

std::string_view ReadString(const nlohmann::json& fields, const char* key, std::string_view fallback,
                            std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    // The view points into `fields`, so it must not outlive that JSON value.
    if (it->is_string()) return it->get_ref<const std::string&>();
    Log::Warning("{0}: \"{1}\" is not a text: {2}", source, key, it->dump());
    return fallback;
}

}  // namespace engine
