/*
 * Builds the shared primitive meshes in code and hands them out by name. The small helpers append
 * vertices and triangles to a mesh, the shape functions combine them, and a table pairs each name
 * with its builder. The first lookup runs the whole table into a static array; later lookups only
 * search it. The builders all wind triangles clockwise seen from outside, which the lookup relies
 * on when it marks every mesh one-sided.
 */
#include <array>
#include <cmath>
#include <string_view>

#include "engine/look/Mesh.h"
#include "engine/math/Portable.h"

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr int kRound = 16;  // segments around a round primitive: low-poly on purpose
// Discs, cylinders and cones show their outline flat on the ground (the hole grows large): smoother.
constexpr int kFlatRound = 32;

// Positions and normals grow together, so one index serves both. The normal is normalised here, so
// callers may pass a plain direction such as a sphere's position.
std::uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n.Normalized());
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners go clockwise seen from the front, and the quad is split along a-c. It adds four vertices
// of its own rather than sharing a neighbour's, so edges stay hard: the box has 24 vertices, not
// 8.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto i = AddVertex(m, a, n);
    AddVertex(m, b, n);
    AddVertex(m, c, n);
    AddVertex(m, d, n);
    AddTriangle(m, i, i + 1, i + 2);
    AddTriangle(m, i, i + 2, i + 3);
}

Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    return m;
}

// Angle 0 is +x and a quarter turn is +z, so growing angles run counter-clockwise seen from above.
// The index orders below depend on that direction.
Vec3 Ring(float angle, float radius, float y) { return {portable::Cos(angle) * radius, y, portable::Sin(angle) * radius}; }

// A flat disc of `radius` at height y facing up (or down).
void AddCap(Mesh& m, float radius, float y, bool up, int segments) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const auto centre = AddVertex(m, {0, y, 0}, n);
    // The rim's first point is repeated at the full turn, so the triangles need no wrap-around:
    // with 32 segments the last one uses centre + 32 and centre + 33.
    for (int i = 0; i <= segments; ++i) AddVertex(m, Ring(kTau * i / segments, radius, y), n);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
        up ? AddTriangle(m, centre, centre + i + 2, centre + i + 1) : AddTriangle(m, centre, centre + i + 1, centre + i + 2);
}

// The side of a frustum from (r0 at y0) to (r1 at y1), smooth normals.
void AddSide(Mesh& m, float r0, float y0, float r1, float y1, int segments) {
    // The upward part of the normal for an outward part of 1: 0 for a cylinder, (0.5 - 0) / 1 =
    // 0.5 for the cone. y1 must be above y0: equal heights divide by zero, and swapped ones turn
    // the winding inside out.
    const float slope = (r0 - r1) / (y1 - y0);
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        const Vec3 n{portable::Cos(a), slope, portable::Sin(a)};
        AddVertex(m, Ring(a, r0, y0), n);
        AddVertex(m, Ring(a, r1, y1), n);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
        // Each angle added a bottom vertex, then a top one, so a and a + 1 are this segment's left
        // edge seen from outside, a + 2 and a + 3 its right.
        const std::uint32_t a = first + 2 * i;
        AddTriangle(m, a, a + 1, a + 3);
        AddTriangle(m, a, a + 3, a + 2);
    }
}

// Latitude rings from the south to the north pole.
Mesh Sphere(float radius) {
    Mesh m;
    const int rings = kRound / 2;
    for (int r = 0; r <= rings; ++r) {
        // Float arithmetic throughout, so nothing truncates: of 8 rings, r = 0 gives -90 degrees,
        // r = 2 gives -45 and r = 4 the equator.
        const float lat = kTau / 2 * r / rings - kTau / 4;
        const float y = portable::Sin(lat) * radius, rr = portable::Cos(lat) * radius;
        for (int i = 0; i <= kRound; ++i) {
            const Vec3 p = Ring(kTau * i / kRound, rr, y);
            // Centred on the origin, so the position is also the direction of the normal; the
            // radius must not be 0.
            AddVertex(m, p, p);
        }
    }
    const std::uint32_t row = kRound + 1;
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t i = 0; i < kRound; ++i) {
            const std::uint32_t a = r * row + i;
            AddTriangle(m, a, a + row, a + row + 1);
            AddTriangle(m, a, a + row + 1, a + 1);
        }
    return m;
}

Mesh Cylinder() {
    Mesh m;
    AddSide(m, 0.5f, -0.5f, 0.5f, 0.5f, kFlatRound);
    AddCap(m, 0.5f, 0.5f, true, kFlatRound);
    AddCap(m, 0.5f, -0.5f, false, kFlatRound);
    return m;
}

Mesh Cone() {
    Mesh m;
    // The top radius of 0 puts 33 vertices at the tip, each with its own side normal, and leaves
    // one triangle of each segment without area.
    AddSide(m, 0.5f, -0.5f, 0.0f, 0.5f, kFlatRound);
    AddCap(m, 0.5f, -0.5f, false, kFlatRound);
    return m;
}

Mesh Capsule() {
    Mesh m;
    AddSide(m, 0.5f, -0.5f, 0.5f, 0.5f, kRound);  // meets the hemispheres ring for ring
    Mesh top = Sphere(0.5f);
    // Two hemispheres: the upper half of a sphere lifted by 0.5, the lower half lowered.
    const int rings = kRound / 2;
    for (int half = 0; half < 2; ++half) {
        // Indices restart from here for each half: 34 after the side's vertices, then 119 after
        // the lower half's 5 rows of 17.
        const auto first = static_cast<std::uint32_t>(m.positions.size());
        // The lower half comes first. Both halves copy the equator row, 4 of 0 to 8; rings / 2 is
        // the equator only while kRound is a multiple of 4.
        const int r0 = half == 0 ? 0 : rings / 2, r1 = half == 0 ? rings / 2 : rings;
        const float lift = half == 0 ? -0.5f : 0.5f;
        for (int r = r0; r <= r1; ++r)
            for (int i = 0; i <= kRound; ++i) {
                const std::uint32_t v = static_cast<std::uint32_t>(r * (kRound + 1) + i);
                // The lift only shifts the point, so the sphere's normal is kept; one taken from
                // the lifted position would tilt.
                AddVertex(m, top.positions[v] + Vec3{0, lift, 0}, top.normals[v]);
            }
        const std::uint32_t row = kRound + 1;
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(r1 - r0); ++r)
            for (std::uint32_t i = 0; i < kRound; ++i) {
                const std::uint32_t a = first + r * row + i;
                AddTriangle(m, a, a + row, a + row + 1);
                AddTriangle(m, a, a + row + 1, a + 1);
            }
    }
    return m;
}

Mesh Plane() {
    Mesh m;
    AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

Mesh Disc() {
    Mesh m;
    AddCap(m, 0.5f, 0, true, kFlatRound);
    return m;
}

Mesh Prism() {
    Mesh m;
    const float h = 0.5f;
    const Vec3 l0{-h, -h, -h}, r0{h, -h, -h}, t0{0, h, -h}, l1{-h, -h, h}, r1{h, -h, h}, t1{0, h, h};
    auto tri = [&m](Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        const auto i = AddVertex(m, a, n);
        AddVertex(m, b, n);
        AddVertex(m, c, n);
        AddTriangle(m, i, i + 1, i + 2);
    };
    tri(l0, t0, r0, {0, 0, -1});
    // Seen from +z, x runs to the left, so the right corner comes first to keep the winding
    // clockwise.
    tri(r1, t1, l1, {0, 0, 1});
    AddQuad(m, l1, t1, t0, l0, {-1, 1, 0});
    AddQuad(m, r0, t0, t1, r1, {1, 1, 0});
    AddQuad(m, l1, l0, r0, r1, {0, -1, 0});
    return m;
}

Mesh Torus() {
    Mesh m;
    const float major = 0.375f, minor = 0.125f;
    const int tube = 8;
    for (int i = 0; i <= kRound; ++i) {
        const float a = kTau * i / kRound;
        const Vec3 centre = Ring(a, major, 0);
        const Vec3 out = Ring(a, 1, 0);
        for (int j = 0; j <= tube; ++j) {
            const float b = kTau * j / tube;
            // At b = 0 this points away from the axis, reaching radius 0.375 + 0.125 = 0.5; half a
            // turn on it points inward, to 0.25.
            const Vec3 n = out * portable::Cos(b) + Vec3{0, portable::Sin(b), 0};
            AddVertex(m, centre + n * minor, n);
        }
    }
    const std::uint32_t row = tube + 1;
    for (std::uint32_t i = 0; i < kRound; ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(tube); ++j) {
            const std::uint32_t a = i * row + j;
            // Here a + row is the next step around the ring and a + 1 the next around the tube,
            // the reverse of the sphere's layout, so the index order differs too.
            AddTriangle(m, a, a + row + 1, a + row);
            AddTriangle(m, a, a + 1, a + row + 1);
        }
    return m;
}

Mesh Quad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

// The builder is a plain function pointer without arguments, so the sphere's radius is bound by a
// lambda that captures nothing.
struct Primitive {
    std::string_view name;
    Mesh (*build)();
    bool faceNormals;
};
constexpr std::array kPrimitives{
    Primitive{"box", Box, true},           Primitive{"sphere", [] { return Sphere(0.5f); }, false},
    Primitive{"cylinder", Cylinder, false}, Primitive{"cone", Cone, false},
    Primitive{"capsule", Capsule, false},  Primitive{"plane", Plane, true},
    Primitive{"disc", Disc, true},         Primitive{"prism", Prism, true},
    Primitive{"torus", Torus, false},      Primitive{"quad", Quad, true},
};

}  // namespace

const Mesh* PrimitiveMesh(std::string_view name) {
    // Built once, on the first call, even if that call asks for an unknown name. The array never
    // moves afterwards, so callers may keep the pointers.
    static const auto meshes = [] {
        std::array<Mesh, kPrimitives.size()> built;
        for (size_t i = 0; i < kPrimitives.size(); ++i) {
            built[i] = kPrimitives[i].build();
            // The flags must follow the assignment, which replaces the whole mesh, flags included.
            built[i].oneSided = true;
            built[i].faceNormals = kPrimitives[i].faceNormals;
        }
        return built;
    }();
    for (size_t i = 0; i < kPrimitives.size(); ++i)
        if (kPrimitives[i].name == name) return &meshes[i];
    return nullptr;
}

}  // namespace engine
