// Rect: an axis-aligned rectangle in points (x, y the lower-left corner, y up). The layout and the hit
// test speak it; RectTransform::LocalRect() is one, relative to the node's pivot.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
    constexpr Rect Offset(Vec2 by) const { return {x + by.x, y + by.y, width, height}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
