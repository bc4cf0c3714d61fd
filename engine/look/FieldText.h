// Small readers for the fields of look components: a number or a vector in a template, logged with
// its source and left at its default when it has the wrong type.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

float ReadNumber(const nlohmann::json& fields, const char* key, float fallback, std::string_view source);
std::string_view ReadString(const nlohmann::json& fields, const char* key, std::string_view fallback,
                            std::string_view source);

}  // namespace engine
