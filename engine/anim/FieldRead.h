// Small readers of template fields shared by the animation components (vectors and ranges).
// A value of the wrong shape throws nlohmann::json's exception, which the template loader reports.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace engine::fields {

inline Vec3 ReadVec3(const nlohmann::json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

// [min, max] or a single number for both.
inline void ReadRange(const nlohmann::json& fields, const char* key, float range[2]) {
    const auto it = fields.find(key);
    if (it == fields.end()) return;
    if (it->is_number()) {
        range[0] = range[1] = it->get<float>();
    } else {
        range[0] = it->at(0).get<float>();
        range[1] = it->at(1).get<float>();
    }
}

}  // namespace engine::fields
