// Mesh: triangles on the CPU (positions, normals, optional vertex colours, 32-bit indices), an id no
// other mesh of the process ever has, and a version its owner bumps on every change. A renderer keys
// its GPU copies by the id and refreshes them when the version moves: an address can be reused by a
// new mesh, an id cannot. Primitives are built once.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// A number drawn afresh for every mesh, copies and assignments included (a copied mesh may go on to
// change apart from its source). Never 0.
class MeshId {
public:
    MeshId() : value_(Next()) {}
    MeshId(const MeshId&) : MeshId() {}
    MeshId& operator=(const MeshId&) {
        value_ = Next();
        return *this;
    }
    std::uint64_t Value() const { return value_; }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    std::uint64_t value_;
};

struct BoundingSphere {
    Vec3 centre;
    float radius = 0;
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    // one per position (smooth shading; flat shading ignores them)
    std::vector<Color> colors;    // empty, or one per position (multiplied with the material colour)
    std::vector<std::uint32_t> indices;  // three per triangle
    MeshId id;
    std::uint32_t version = 0;
    // Every triangle winds clockwise seen from its front (outside), so back faces may be skipped.
    // Off by default: a generated mesh of unknown winding is drawn from both sides.
    bool oneSided = false;
    // Each triangle's vertices carry its face's normal (a box, not a smooth sphere): flat shading may
    // light them per vertex.
    bool faceNormals = false;
    // Smooth, in faces a few pixels across (a tentacle's tube): lit per vertex, it looks the same.
    bool fineFaces = false;

    void Clear() { positions.clear(); normals.clear(); colors.clear(); indices.clear(); }
    void MarkChanged() { ++version; }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Around every position; worked out again only after the version moved.
    BoundingSphere Bounds() const;

private:
    mutable BoundingSphere bounds_;
    mutable std::uint32_t boundsVersion_ = 0;
    mutable bool boundsKnown_ = false;
};

// The shared primitive by name ("box", "sphere", "cylinder", "cone", "capsule", "plane", "disc",
// "prism", "torus", "quad"); nullptr for an unknown name. Unit-sized and centred on the node.
const Mesh* PrimitiveMesh(std::string_view name);

}  // namespace engine
