// Material: how a surface is shaded, read from data/Material/<Name>.json by resource path
// ("Material/Color_3") and cached for the process. A missing or damaged material is logged once per
// path and drawn in a neutral grey.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

struct Material {
    Color color = Color::White();
    bool smooth = false;       // "shading": "smooth"; flat by default (low-poly look)
    bool unlit = false;
    bool transparent = false;
    std::string texture;       // image resource path; empty: none

    static Color MissingColor() { return {0.6f, 0.6f, 0.6f, 1}; }
    // The cached material; never null. The reference stays valid for the process.
    static const Material& Load(std::string_view resourcePath);
    static void ClearCache();  // tests that change the data root
};

}  // namespace engine
