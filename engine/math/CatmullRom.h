// The uniform Catmull-Rom curve, shared by the tweens' paths, the flight arcs and the tentacle skins.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/math/Math.h"

namespace engine {

// Through p1 at u = 0 and p2 at u = 1, its tangents steered by p0 and p3.
inline Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (-p0 + p1 * 3 - p2 * 3 + p3) * u3) *
           0.5f;
}

// Along a chain of at least four control points: segment i runs from points[i + 1] to points[i + 2],
// and `segmentParam` is the segment's index plus the share of it covered. Outside the chain the end
// segments extrapolate.
inline Vec3 CatmullRomAlong(std::span<const Vec3> points, float segmentParam) {
    const int last = static_cast<int>(points.size()) - 4;
    const int i = std::clamp(static_cast<int>(std::floor(segmentParam)), 0, last);
    const float u = segmentParam - static_cast<float>(i);
    return CatmullRom(points[i], points[i + 1], points[i + 2], points[i + 3], u);
}

}  // namespace engine
