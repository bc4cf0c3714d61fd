// Mesh: triangles on the CPU (positions, normals, optional vertex colours, 32-bit indices) and a
// version its owner bumps on every change, so the GPU copy is refreshed. Primitives are built once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    // one per position (smooth shading; flat shading ignores them)
    std::vector<Color> colors;    // empty, or one per position (multiplied with the material colour)
    std::vector<std::uint32_t> indices;  // three per triangle
    std::uint32_t version = 0;
    // Every triangle winds clockwise seen from its front (outside), so back faces may be skipped.
    // Off by default: a generated mesh of unknown winding is drawn from both sides.
    bool oneSided = false;

    void Clear() { positions.clear(); normals.clear(); colors.clear(); indices.clear(); }
    void MarkChanged() { ++version; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// The shared primitive by name ("box", "sphere", "cylinder", "cone", "capsule", "plane", "disc",
// "prism", "torus", "quad"); nullptr for an unknown name. Unit-sized and centred on the node.
const Mesh* PrimitiveMesh(std::string_view name);

}  // namespace engine
