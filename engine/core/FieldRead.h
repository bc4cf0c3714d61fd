// Readers of the fields that template components share: numbers, texts, vectors and [min, max] ranges.
// A field of the wrong type is logged with its source and keeps its default, so a typo never stops a load.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"

namespace engine {

float ReadNumber(const nlohmann::json& fields, const char* key, float fallback, std::string_view source);
std::string_view ReadString(const nlohmann::json& fields, const char* key, std::string_view fallback,
                            std::string_view source);
// [x, y, z]
Vec3 ReadVec3(const nlohmann::json& fields, const char* key, Vec3 fallback, std::string_view source);
// [min, max], or a single number for both.
void ReadRange(const nlohmann::json& fields, const char* key, float range[2], std::string_view source);

}  // namespace engine
