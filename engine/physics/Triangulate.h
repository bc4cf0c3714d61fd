// Triangulate: fills a polygon with holes with triangles by ear clipping, the holes bridged into the
// outline first. Paths may wind either way; bad input is logged and gives fewer (or no) triangles.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Triangulation {
    std::vector<Vec2> points;            // every point of every path used, outline first
    std::vector<std::uint32_t> indices;  // three per triangle into points, counter-clockwise
};

// paths[0] is the outer outline, paths[1..] holes inside it. Repeated and collinear points are fine;
// a path of fewer than three distinct points or no area counts as absent (an absent outline gives
// an empty result). A hole with a point outside the outline, or touching it, is left out. Holes must
// not overlap each other. An outline that crosses itself is filled as well as ear clipping can (the
// triangles may overlap) and logged. Every fault is one log line.
Triangulation Triangulate(std::span<const std::vector<Vec2>> paths);

// Twice the signed area of a closed path: positive when it winds counter-clockwise.
float SignedArea2(std::span<const Vec2> path);

}  // namespace engine
