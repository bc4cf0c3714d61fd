/*
 * Looks up one field of a JSON object and converts it, with two ways of treating a wrong value.
 * The Read functions log a warning at once and keep the default for that field alone.
 * NoteWrongType logs nothing: it stores a message for the thread, which TakeWrongTypeNote hands
 * over and clears, so the caller can judge the component as a whole. A missing field is silent.
 */
#include "engine/core/FieldRead.h"

#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

thread_local std::string t_wrongType;

}  // namespace

bool AreNumbers(const nlohmann::json& value, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const nlohmann::json& n : value)
        if (!n.is_number()) return false;
    return true;
}

void NoteWrongType(const char* key, const nlohmann::json& value) {
    // Only the first note is kept until it is taken: a text in "speed" followed by a bad "size"
    // leaves just the note about "speed".
    if (t_wrongType.empty()) t_wrongType = fmt::format("\"{0}\" is {1}", key, value.type_name());
}

std::string TakeWrongTypeNote() { return std::exchange(t_wrongType, {}); }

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
    // The view points into the string stored in the JSON value, so it is valid only while that
    // value lives unchanged; the other returns depend on the fallback's owner in the same way.
    if (it->is_string()) return it->get_ref<const std::string&>();
    Log::Warning("{0}: \"{1}\" is not a text: {2}", source, key, it->dump());
    return fallback;
}

Vec2 ReadVec2(const nlohmann::json& fields, const char* key, Vec2 fallback, std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (AreNumbers(*it, 2)) return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    Log::Warning("{0}: \"{1}\" is not 2 numbers: {2}", source, key, it->dump());
    return fallback;
}

Vec3 ReadVec3(const nlohmann::json& fields, const char* key, Vec3 fallback, std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (AreNumbers(*it, 3)) return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    Log::Warning("{0}: \"{1}\" is not 3 numbers: {2}", source, key, it->dump());
    return fallback;
}

void ReadRange(const nlohmann::json& fields, const char* key, float range[2], std::string_view source) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    // 3 gives 3 and 3, [1, 4] gives 1 and 4; a missing or malformed field leaves what the caller
    // put in the range.
    if (it->is_number()) {
        range[0] = range[1] = it->get<float>();
    } else if (AreNumbers(*it, 2)) {
        range[0] = (*it)[0].get<float>();
        range[1] = (*it)[1].get<float>();
    } else {
        Log::Warning("{0}: \"{1}\" is not a number nor [min, max]: {2}", source, key, it->dump());
    }
}

void ReportUnknownChoice(std::string_view source, const char* key, const nlohmann::json& value) {
    Log::Warning("{0}: \"{1}\" has an unknown value {2}; default kept", source, key, value.dump());
}

}  // namespace engine
