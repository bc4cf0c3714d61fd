// TriangleMesh: a plain indexed triangle list, what polygon work produces and a MeshCollider holds.
// Its owner bumps `version` whenever it changes the contents, so holders can tell a new shape.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    std::uint32_t version = 0;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool Empty() const { return indices.empty(); }
};

}  // namespace engine
