/*
 * Checks how Triangulate turns an outline and its holes into triangles, and how PolygonCollider2D
 * stores such paths and builds a mesh from them. The fill tests judge the returned points and
 * indices by summed signed area, by winding and by sample points that must stay open. A LogCapture
 * made before the call under test tells refused input from accepted input. The collider tests
 * place the paths through a scene node and look for one known corner among the mesh's vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Triangulate.h"

using namespace engine;

namespace {

using Path = std::vector<Vec2>;

// Winds counter-clockwise as long as x0 < x1 and y0 < y1; swapping one pair of bounds would flip
// the winding.
Path Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Takes its path by value, so the caller's copy keeps its order while the result winds the other
// way.
Path Reversed(Path p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// The last point stops one step short of the first, so the path does not repeat its start: 4
// points give 0, 90, 180 and 270 degrees. The polygon lies inside the true circle and has a
// slightly smaller area, which is why expectations use Area() of the same polygon and not pi times
// r squared.
Path Circle(Vec2 c, float r, int points) {
    Path p;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

// SignedArea2 gives twice the area with a sign for the winding; dropping the sign lets holes be
// measured whichever way they run.
float Area(const Path& p) { return std::fabs(SignedArea2(p)) * 0.5f; }

// Expects a counter-clockwise triangle: the point must lie left of all three edges, so a clockwise
// one would contain nothing. The small margin keeps a point on an edge from counting as inside.
bool InsideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    auto cross = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    return cross(a, b, p) > 1e-6f && cross(b, c, p) > 1e-6f && cross(c, a, p) > 1e-6f;
}

// The first path is the outline and those after it are holes. An expected area of 0 stands for
// input that leaves nothing to fill.
struct FillCase {
    const char* name;
    std::vector<Path> paths;
    float expectedArea;
    std::vector<Vec2> uncovered;  // points the fill must leave open (inside holes)
    bool logs = false;            // the input has a fault worth a log line
};

class PolygonFill : public testing::TestWithParam<FillCase> {};

// Whatever the input, the fill is made of counter-clockwise triangles of real area that cover
// exactly the expected area and none of the points inside the holes.
TEST_P(PolygonFill, CoversTheOutlineLessItsHoles) {
    const FillCase& c = GetParam();
    // Has to exist before Triangulate runs, or the lines logged by that call would be missed.
    LogCapture log;
    const Triangulation t = Triangulate(c.paths);
    // Fatal on purpose: the loop below reads indices in threes and would run past the end on a
    // leftover one or two.
    ASSERT_EQ(t.indices.size() % 3, 0u);
    float area = 0;
    for (size_t i = 0; i < t.indices.size(); i += 3) {
        // Bounds are checked before the points are read, and a failure ends the test instead of
        // reading outside the list.
        for (size_t k = 0; k < 3; ++k) ASSERT_LT(t.indices[i + k], t.points.size());
        const Vec2 a = t.points[t.indices[i]], b = t.points[t.indices[i + 1]], d = t.points[t.indices[i + 2]];
        // Twice the signed area, positive when counter-clockwise. For (0,0), (1,0), (1,1) it is 1
        // * 1 - 0 * 1 = 1, so the triangle adds 0.5.
        const float twice = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        EXPECT_GT(twice, 0) << "triangle " << i / 3 << " is not counter-clockwise";
        area += twice * 0.5f;
        for (Vec2 open : c.uncovered) EXPECT_FALSE(InsideTriangle(a, b, d, open)) << "covers (" << open.x << ", " << open.y << ")";
    }
    // The tolerance grows with the shape: 0.001 for areas up to 1, but about 20 for the ground of
    // 20000, where float sums lose digits. That is still less than the roughly 33 of the 3.24
    // hole, so a hole filled over is noticed.
    EXPECT_NEAR(area, c.expectedArea, 1e-3f * std::max(1.0f, c.expectedArea));
    // Works in both directions: faulty input must log something, and good input must log nothing.
    EXPECT_EQ(!log.Lines().empty(), c.logs);
}

const Path kGround = Rect(-50, -100, 50, 100);
// A 2 x 2 square without its upper right quarter, so the area is 4 - 1 = 3 and (1.5, 1.5) lies in
// the missing part.
const Path kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// A 5 x 3 block with two notches, each 1 wide and 2 deep, cut from the top: 15 - 4 = 11. The solid
// strip below y = 1 is where a later case puts its long hole.
const Path kComb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// A faulty hole is dropped and the outline is still filled whole, so those cases expect the full
// area plus a log line. Having no paths at all is not a fault, while an empty outline is. The case
// names become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonFill,
    testing::Values(
        FillCase{"Square", {Rect(0, 0, 1, 1)}, 1, {}},
        FillCase{"SquareClockwise", {Reversed(Rect(0, 0, 1, 1))}, 1, {}},
        FillCase{"Concave", {kLShape}, 3, {{1.5f, 1.5f}}},
        FillCase{"CombWithDeepNotches", {kComb}, 11, {{1.5f, 2}, {3.5f, 2}}},
        FillCase{"SquareHole", {Rect(0, 0, 4, 4), Reversed(Rect(1, 1, 3, 3))}, 12, {{2, 2}, {1.5f, 2.5f}}},
        FillCase{"HoleWoundLikeTheOutline", {Rect(0, 0, 4, 4), Rect(1, 1, 3, 3)}, 12, {{2, 2}}},
        FillCase{"TwoHolesSideBySide", {Rect(0, 0, 10, 4), Rect(1, 1, 3, 3), Rect(6, 1, 9, 3)}, 40 - 4 - 6, {{2, 2}, {7.5f, 2}}},
        FillCase{"HolesInARowAlongTheRay", {Rect(0, 0, 10, 2), Rect(1, 0.5f, 2, 1.5f), Rect(4, 0.5f, 5, 1.5f),
                                            Rect(7, 0.5f, 8, 1.5f)}, 20 - 3, {{1.5f, 1}, {4.5f, 1}, {7.5f, 1}}},
        FillCase{"RoundHoleInTheGround", {kGround, Circle({0, 0}, 3.24f, 32)}, 20000 - Area(Circle({0, 0}, 3.24f, 32)),
                 {{0, 0}, {2.5f, 0}, {0, -2.5f}}},
        FillCase{"RoundHoleOffCentre", {kGround, Circle({40, -90}, 5, 24)}, 20000 - Area(Circle({40, -90}, 5, 24)), {{40, -90}}},
        FillCase{"HoleAgainstAConcaveOutline", {kComb, Rect(0.25f, 0.25f, 4.75f, 0.75f)}, 11 - 2.25f, {{2.5f, 0.5f}}},
        FillCase{"RepeatedAndClosingPoints", {{{0, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 0}}}, 4, {}},
        FillCase{"PointsAlongAStraightEdge", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}}, 3, {}},
        FillCase{"TooFewPoints", {{{0, 0}, {1, 1}}}, 0, {}, true},
        FillCase{"AllOnALine", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, 0, {}, true},
        FillCase{"NotANumber", {{{0, 0}, {1, 0}, {NAN, 1}}}, 0, {}, true},
        FillCase{"NoPaths", {}, 0, {}},
        FillCase{"EmptyOutlineWithAHole", {{}, Rect(1, 1, 2, 2)}, 0, {}, true},
        FillCase{"HoleOutsideIsLeftOut", {Rect(0, 0, 1, 1), Rect(5, 5, 6, 6)}, 1, {}, true},
        FillCase{"HoleAcrossTheOutlineIsLeftOut", {Rect(0, 0, 4, 4), Rect(3, 1, 5, 3)}, 16, {}, true},
        FillCase{"HoleTouchingTheOutlineIsLeftOut", {Rect(0, 0, 4, 4), Rect(1, 1, 4, 3)}, 16, {}, true},
        FillCase{"DegenerateHoleIsLeftOut", {Rect(0, 0, 4, 4), {{1, 1}, {2, 2}, {3, 3}}}, 16, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Area and coverage are left unchecked here because a crossing outline has no single right fill;
// the call only has to return, stay within a size limit and log.
TEST(PolygonFillFaults, ASelfCrossingOutlineEndsWithALogLineAndNoCrash) {
    const std::vector<Path> outlines = {
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},          // a bow tie: the lobes cancel out, no area
        {{0, 0}, {4, 4}, {4, 0}, {0, 3}},          // lopsided: some area, no ear to finish
        {{0, 0}, {6, 0}, {6, 6}, {2, -2}, {0, 6}}, // an edge folded back over the base
    };
    for (const Path& outline : outlines) {
        LogCapture log;
        const Triangulation t = Triangulate(std::vector<Path>{outline});
        // A simple polygon of n points needs n - 2 triangles, so 4 points allow at most 6 indices
        // and 5 points at most 9.
        EXPECT_LE(t.indices.size(), 3 * (outline.size() - 2));
        EXPECT_FALSE(log.Lines().empty()) << outline.size() << " points";
    }
}

// The hole grows 15% per Expand level; every size from a pinhole to most of the road fills cleanly.
TEST(PolygonFillSizes, EveryHoleSizeOfTheExpandLevelsFills) {
    for (int level = 0; level <= 25; ++level) {
        // Runs from 0.4 at level 0 to about 13.2 at level 25, well within the ground's half width
        // of 50.
        const float radius = 0.4f * std::pow(1.15f, static_cast<float>(level));
        const Path hole = Circle({0, 2}, radius, 40);
        LogCapture log;
        const Triangulation t = Triangulate(std::vector<Path>{kGround, hole});
        float area = 0;
        for (size_t i = 0; i < t.indices.size(); i += 3) {
            const Vec2 a = t.points[t.indices[i]], b = t.points[t.indices[i + 1]], d = t.points[t.indices[i + 2]];
            area += 0.5f * ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
            EXPECT_FALSE(InsideTriangle(a, b, d, {0, 2})) << "level " << level;
        }
        // An absolute tolerance, since the smallest hole has an area of only about 0.5; one scaled
        // to the ground's 20000 would not notice it missing.
        EXPECT_NEAR(area, 20000 - Area(hole), 0.05f) << "level " << level;
        // With 44 points and one hole that is 44 + 2 - 2 = 44 triangles, or 132 indices.
        EXPECT_EQ(t.indices.size(), 3u * (4 + 40)) << "level " << level;  // n + 2h - 2 triangles
        EXPECT_TRUE(log.Lines().empty()) << "level " << level;
    }
}

// --- the ground collider's mesh

TEST(PolygonCollider, KeepsItsPathsAndRefusesBadIndices) {
    PolygonCollider2D polygon;
    polygon.ReadFields(nlohmann::json::parse(R"({"paths": [[[0, 0], [4, 0], [4, 4], [0, 4]]]})"));
    ASSERT_EQ(polygon.PathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 4u);
    polygon.SetPathCount(2);
    polygon.SetPath(1, Reversed(Rect(1, 1, 3, 3)));
    EXPECT_EQ(polygon.GetPath(1).size(), 4u);
    // Setting a path past the end grows the list: index 3 on a count of 2 makes it 4, with index 2
    // left in between.
    polygon.SetPath(3, Rect(0, 0, 1, 1));
    EXPECT_EQ(polygon.PathCount(), 4);
    // Starts after the valid calls, so the two lines counted below belong to the read at 7 and the
    // write at -1.
    LogCapture log;
    EXPECT_TRUE(polygon.GetPath(7).empty());
    polygon.SetPath(-1, Rect(0, 0, 1, 1));
    EXPECT_EQ(log.Lines().size(), 2u);
}

struct MeshPlacementCase {
    const char* name;
    bool usePosition, useRotation;
    // Scale applies in all cases: (4, 2, 0) times (2, 2, 1) is (8, 4, 0). The 90 degree turn about
    // x carries y into z, giving (8, 0, 4), and the node's position (10, 0, 20) then gives (18, 0,
    // 24).
    Vec3 corner;  // where the outline point (4, 2) lands
};

class GroundMesh : public testing::TestWithParam<MeshPlacementCase> {};

// The ground lies in the node's x-y plane; the node is turned flat onto the road (x-z) and moved.
TEST_P(GroundMesh, PlacesTheFillWithTheBodyAsAsked) {
    const MeshPlacementCase& c = GetParam();
    Scene scene;
    Node* plane = scene.CreateNode("Plane");
    plane->SetLocalPosition({10, 0, 20});
    plane->SetLocalEulerAngles({90, 0, 0});
    plane->SetLocalScale({2, 2, 1});
    auto* polygon = plane->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, Rect(-4, -2, 4, 2));
    polygon->SetPath(1, Rect(-1, -1, 1, 1));
    const auto mesh = polygon->CreateMesh(c.usePosition, c.useRotation);
    ASSERT_FALSE(mesh->Empty());
    // Four outline points and four hole points with one hole make 8 + 2 - 2 = 8 triangles.
    EXPECT_EQ(mesh->TriangleCount(), 8);
    bool found = false;
    // Searches all vertices so that the test does not depend on their order; the tolerance absorbs
    // float error from the rotation.
    for (Vec3 v : mesh->vertices)
        found |= std::fabs(v.x - c.corner.x) < 1e-4f && std::fabs(v.y - c.corner.y) < 1e-4f &&
                 std::fabs(v.z - c.corner.z) < 1e-4f;
    EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Placement, GroundMesh,
                         testing::Values(MeshPlacementCase{"Local", false, false, {8, 4, 0}},
                                         MeshPlacementCase{"Turned", false, true, {8, 0, 4}},
                                         MeshPlacementCase{"TurnedAndMoved", true, true, {18, 0, 24}},
                                         MeshPlacementCase{"MovedOnly", true, false, {18, 4, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mesh comes back non-null but empty, so a caller can ask Empty() without a null check first.
TEST(GroundMeshFaults, ADegenerateOutlineGivesAnEmptyMeshAndALogLine) {
    Scene scene;
    auto* polygon = scene.CreateNode("Plane")->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, {{0, 0}, {1, 0}});
    LogCapture log;
    const auto mesh = polygon->CreateMesh(true, true);
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->Empty());
    EXPECT_TRUE(log.Contains("no mesh"));
}

}  // namespace
