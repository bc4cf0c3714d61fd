// Sprite: one picture inside an atlas texture (data/Atlas/<Pack>.png), described by the atlas's JSON
// (data/Atlas/<Pack>.json). SpriteAtlas loads an atlas on first use and keeps it for the process;
// the pointers it hands out stay valid until ClearCache.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

struct Sprite {
    std::string pack;     // "UI"
    std::string name;     // "coin_32"
    std::string texture;  // image resource path of the atlas ("Atlas/UI", ResourceKind::Image)
    Rect rect;            // pixels inside the texture, x and y from its top-left corner
    Vec4 border;          // nine-slice borders in pixels: left, bottom, right, top
};

class SpriteAtlas {
public:
    // nullptr when the atlas or the sprite is missing. A missing or damaged atlas is logged once per
    // pack; a missing sprite is left to the caller to report in its own words.
    static const Sprite* Find(std::string_view pack, std::string_view name);
    // "Pack/Name" as written in templates.
    static const Sprite* Find(std::string_view packAndName);
    static void ClearCache();
};

}  // namespace engine
