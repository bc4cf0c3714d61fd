/*
 * Tests what happens to a scene's look before a GPU is involved: colour text, primitive meshes,
 * materials, cameras and the draw list built for a frame. The mesh tests walk raw positions and
 * indices, while the frame tests build a small scene, pass it to a NullRenderer and read back its
 * last list and statistics. The active scene is global, so a test that sets it clears it again
 * before its local Scene goes out of scope. The material cache outlives a test too, and its
 * fixture empties it on both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/ColorText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/look/BlobShadow.h"
#include "engine/look/Camera.h"
#include "engine/look/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(ColorTextTest, ParsesHexAndRejectsTheRest) {
    struct Case { const char* text; std::optional<Color> expected; };
    // Six digits leave alpha at 1, and eight carry it in the last pair: hex 80 is 128, hence
    // 128/255. Either letter case is accepted, but the hash sign is required.
    const Case cases[] = {
        {"#FF0000", Color{1, 0, 0, 1}},
        {"#00ff0080", Color{0, 1, 0, 128 / 255.0f}},
        {"#000000", Color{0, 0, 0, 1}},
        {"FF0000", std::nullopt},
        {"#FF00", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColor(c.text), c.expected) << c.text;
}

TEST(ColorTextTest, MalformedFieldIsLoggedAndKeepsTheFallback) {
    LogCapture log;
    const Color fallback{0.5f, 0.5f, 0.5f, 1};
    // The first read meets a number where text is expected, the second a text with too few digits.
    // Each logs its own line, which makes the two counted below.
    EXPECT_EQ(ReadColor(nlohmann::json{{"color", 12}}, "color", fallback, "Test"), fallback);
    EXPECT_EQ(ReadColor(nlohmann::json{{"color", "#12"}}, "color", fallback, "Test"), fallback);
    EXPECT_EQ(log.Count("is not a colour"), 2);
}

TEST(PrimitiveMeshTest, EveryPrimitiveIsUnitSizedWithValidIndices) {
    struct Case { const char* name; Vec3 size; };
    const Case cases[] = {
        {"box", {1, 1, 1}},     {"sphere", {1, 1, 1}}, {"cylinder", {1, 1, 1}}, {"cone", {1, 1, 1}},
        {"capsule", {1, 2, 1}}, {"plane", {1, 0, 1}},  {"disc", {1, 0, 1}},     {"prism", {1, 1, 1}},
        {"torus", {1, 0.25f, 1}}, {"quad", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const Mesh* mesh = PrimitiveMesh(c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << c.name;
        // Checked before anything is drawn from the indices: one at or past the vertex count would
        // read outside the positions.
        for (auto i : mesh->indices) ASSERT_LT(i, mesh->positions.size()) << c.name;
        EXPECT_EQ(mesh->normals.size(), mesh->positions.size()) << c.name;
        // The corners start inverted, so the first vertex replaces both whatever its coordinates.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (Vec3 p : mesh->positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Only x and z of the centre are checked below; the height at which a primitive sits about
        // its origin is left open.
        const Vec3 size = hi - lo, centre = (hi + lo) * 0.5f;
        EXPECT_NEAR(size.x, c.size.x, 1e-4f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-4f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-4f) << c.name;
        EXPECT_NEAR(centre.x, 0, 1e-4f) << c.name;
        EXPECT_NEAR(centre.z, 0, 1e-4f) << c.name;
    }
    EXPECT_EQ(PrimitiveMesh("teapot"), nullptr);
}

// The hole is a disc that grows large on screen: its outline must stay round, not show corners.
TEST(PrimitiveMeshTest, FlatRoundOutlinesStayRoundWhenSeenLarge) {
    for (const char* name : {"disc", "cylinder", "cone"}) {
        const Mesh& mesh = *PrimitiveMesh(name);
        // Starts above the radius of 0.5, so it is still 1 afterwards if no rim edge was found.
        float closest = 1;  // the rim edge that sags furthest inside the circle
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const Vec3 a = mesh.positions[mesh.indices[t + static_cast<size_t>(e)]];
                const Vec3 b = mesh.positions[mesh.indices[t + static_cast<size_t>((e + 1) % 3)]];
                // Both ends on the circle and at one height: this leaves out spokes to the centre,
                // a cone's slopes and the uprights and diagonals of a cylinder's side.
                const bool rim = std::fabs(std::hypot(a.x, a.z) - 0.5f) < 1e-4f && std::fabs(std::hypot(b.x, b.z) - 0.5f) < 1e-4f &&
                                 std::fabs(a.y - b.y) < 1e-5f;
                // An edge sags most at its midpoint, whose distance from the axis is 0.5 * cos(pi
                // / n) for n even segments. With 32 that is 0.4976, just above the 0.4975 limit;
                // 31 would fail. An edge between coincident vertices is skipped, as its midpoint
                // at 0.5 would pass for a perfect rim.
                if (rim && Vec3::Distance(a, b) > 1e-5f) closest = std::min(closest, std::hypot(a.x + b.x, a.z + b.z) / 2);
            }
        EXPECT_LT(closest, 1.0f) << name;                 // it has a rim at all
        EXPECT_GT(closest, 0.5f * (1 - 0.005f)) << name;  // within half a percent of round
    }
}

// Back faces are culled, so a triangle wound the wrong way is a hole in the mesh.
TEST(PrimitiveMeshTest, EveryTriangleWindsClockwiseSeenFromOutside) {
    struct Case { const char* name; Vec3 flatNormal; };  // flat ones face one way; the rest are convex
    const Case cases[] = {{"box", {}}, {"sphere", {}}, {"cylinder", {}}, {"cone", {}}, {"capsule", {}},
                          {"prism", {}}, {"torus", {}}, {"plane", {0, 1, 0}}, {"disc", {0, 1, 0}},
                          {"quad", {0, 0, -1}}};
    for (const Case& c : cases) {
        const Mesh& mesh = *PrimitiveMesh(c.name);
        EXPECT_TRUE(mesh.oneSided) << c.name;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                       d = mesh.positions[mesh.indices[t + 2]];
            // This product points at the side from which a, b, d run clockwise: from (0,0,0) to
            // (0,0,1) to (1,0,0) it gives (0,1,0), so that triangle faces up.
            const Vec3 normal = Vec3::Cross(b - a, d - a);
            // Its normal has no usable direction, and a dot product of about zero would fail the
            // check below.
            if (normal.Length() < 1e-7f) continue;  // a pole's degenerate triangle
            const Vec3 centroid = (a + b + d) * (1.0f / 3);
            // With the origin inside a convex mesh, the direction from it to a face's centroid
            // leaves through that face. A flat mesh has no inside, so its table entry gives the
            // direction; a zero entry means the centroid is used.
            Vec3 outward = c.flatNormal == Vec3{} ? centroid : c.flatNormal;
            // The torus spans 1 across and 0.25 in height, so its tube has radius 0.125 and the
            // ring through its middle 0.5 - 0.125 = 0.375. On the inner side outward points
            // towards the axis, where the centroid alone would mislead.
            if (std::string_view(c.name) == "torus")  // away from the ring through the tube's middle
                outward = centroid - Vec3{centroid.x, 0, centroid.z}.Normalized() * 0.375f;
            ASSERT_GT(Vec3::Dot(normal, outward), 0) << c.name << " triangle " << t / 3;
        }
    }
}

// Gives each test its own resource folder. The same material path can mean different files in
// different tests, so the cache is emptied before and after; otherwise a material from one folder
// could answer for another.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(root_.Path());
        Material::ClearCache();
    }
    void TearDown() override { Material::ClearCache(); }
    TempDir root_;
};

TEST_F(MaterialTest, ReadsItsFieldsAndCachesByPath) {
    root_.Write("Material/Red.json", R"({"color": "#FF0000", "shading": "smooth", "transparent": true})");
    const Material& red = Material::Load("Material/Red");
    EXPECT_EQ(red.color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(red.smooth);
    EXPECT_TRUE(red.transparent);
    EXPECT_FALSE(red.unlit);
    // Compares addresses, not values: the second load must hand back the very object that was
    // cached.
    EXPECT_EQ(&Material::Load("Material/Red"), &red);
}

TEST_F(MaterialTest, MissingOrDamagedIsGreyAndLoggedOncePerPath) {
    root_.Write("Material/Broken.json", "{ not json");
    LogCapture log;
    // Failures are remembered as well. Six loads over two bad paths leave one line per path, so a
    // missing material asked for repeatedly does not flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Material::Load("Material/Nowhere").color, Material::MissingColor());
        EXPECT_EQ(Material::Load("Material/Broken").color, Material::MissingColor());
    }
    EXPECT_EQ(log.Count("Material/Nowhere"), 1);
    EXPECT_EQ(log.Count("Material/Broken"), 1);
}

TEST_F(MaterialTest, RendererColourReplacesTheMaterialsUntilReset) {
    root_.Write("Material/Blue.json", R"({"color": "#0000FF"})");
    MeshRenderer renderer;
    renderer.ReadFields(nlohmann::json{{"mesh", "box"}, {"material", "Material/Blue"}, {"color", "#00FF00"}});
    EXPECT_EQ(renderer.MaterialPath(), "Material/Blue");
    EXPECT_EQ(renderer.GetMesh(), PrimitiveMesh("box"));
    EXPECT_EQ(renderer.GetColor(), (Color{0, 1, 0, 1}));
    // Dropping the override uncovers the blue of the material, which stayed assigned underneath.
    renderer.ResetColor();
    EXPECT_EQ(renderer.GetColor(), (Color{0, 0, 1, 1}));
}

TEST(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveNode) {
    Scene scene;
    Scene::SetActive(&scene);
    auto addCamera = [&](const char* name, const char* tag) {
        Node* node = scene.CreateNode(name);
        node->SetTag(tag);
        return node->AddComponent<Camera>();
    };
    // The three unsuitable cameras are created ahead of the right one, so picking simply the first
    // camera would fail.
    Camera* untagged = addCamera("Untagged", "Untagged");
    Camera* hidden = addCamera("Hidden", "MainCamera");
    Camera* disabled = addCamera("Disabled", "MainCamera");
    Camera* main = addCamera("Main", "MainCamera");
    hidden->GetNode()->SetActive(false);
    disabled->SetEnabled(false);
    (void)untagged;
    EXPECT_EQ(Camera::Main(), main);
    Scene::Destroy(main->GetNode());
    // Destroy is completed by the flush. Afterwards the untagged, hidden and disabled cameras
    // still exist, yet none of them may stand in.
    scene.FlushDestroyed();
    EXPECT_EQ(Camera::Main(), nullptr);
    Scene::SetActive(nullptr);
}

TEST(CameraTest, ViewportPointKeepsRightRightAndUpUp) {
    Scene scene;
    Scene::SetActive(&scene);
    Node* node = scene.CreateNode("Camera");
    node->SetTag("MainCamera");
    Camera* camera = node->AddComponent<Camera>();
    node->SetLocalPosition({0, 0, -10});
    struct Case { Vec3 world; float x, y; };
    // The expected x and y only say on which side of 0.55 the result must fall, not its exact
    // value. A mirrored axis would put the point below 0.5 and fail.
    const Case cases[] = {{{0, 0, 0}, 0.5f, 0.5f}, {{1, 0, 0}, 0.6f, 0.5f}, {{0, 1, 0}, 0.5f, 0.6f}};
    for (const Case& c : cases) {
        const auto p = camera->WorldToViewportPoint(c.world, 1);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x > 0.55f, c.x > 0.55f) << c.world.x;
        EXPECT_EQ(p->y > 0.55f, c.y > 0.55f) << c.world.y;
        // The z component is the distance ahead of the camera: from -10 to the plane at 0.
        EXPECT_NEAR(p->z, 10, 1e-3f);
    }
    // At z -20 the point lies behind the camera, which gives no result instead of a mirrored
    // point.
    EXPECT_FALSE(camera->WorldToViewportPoint({0, 0, -20}, 1));
    Scene::SetActive(nullptr);
}

TEST(NullRendererTest, CountsWhatIsVisibleOnly) {
    Scene scene;
    Scene::SetActive(&scene);
    auto addBox = [&](Node* parent, const char* name) {
        // A null parent puts the node at the top of the scene.
        Node* node = parent ? parent->CreateChild(name) : scene.CreateNode(name);
        node->AddComponent<MeshRenderer>()->SetPrimitive("box");
        return node;
    };
    Node* shown = addBox(nullptr, "Shown");
    addBox(shown, "Child");
    Node* hidden = addBox(nullptr, "Hidden");
    addBox(hidden, "UnderHidden");
    hidden->SetActive(false);
    addBox(nullptr, "Disabled")->GetComponent<MeshRenderer>()->SetEnabled(false);
    addBox(nullptr, "Faded")->GetComponent<MeshRenderer>()->SetColor({1, 1, 1, 0.5f});
    scene.CreateNode("Shadow1")->AddComponent<BlobShadow>();
    scene.CreateNode("Shadow2")->AddComponent<BlobShadow>();

    NullRenderer renderer;
    renderer.DrawFrame(scene);
    // Shown and its child. Hiding a node also removes its child, a disabled renderer drops out
    // alone, and the half-transparent box goes to the blended list.
    EXPECT_EQ(renderer.LastList().opaque.size(), 2u);
    EXPECT_EQ(renderer.LastList().blended.size(), 1u);
    EXPECT_EQ(renderer.Stats().drawCalls, 3);  // the opaque boxes in one batch, the faded one, the shadows
    // Three visible boxes of 12 triangles and two shadow quads of 2, 40 in all.
    EXPECT_EQ(renderer.Stats().triangles, 3 * 12 + 2 * 2);
    Scene::SetActive(nullptr);
}

// The default view stands at (0, 7.5, -10) looking down the road (+z) and 35 degrees down.
TEST(CollectFrameTest, DrawsOnlyWhatReachesIntoTheView) {
    struct Case { const char* name; Vec3 position; Vec3 scale; bool drawn; };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind the camera", {0, 0, -30}, {1, 1, 1}, false},
        {"far to the side", {200, 0, 10}, {1, 1, 1}, false},
        {"past the far plane", {0, 0, 2000}, {1, 1, 1}, false},
        {"its centre aside, its width reaching in", {60, 0, 10}, {130, 1, 1}, true},
        {"its centre past the edge (x 6.7 there), its side inside", {7.2f, 0, 10}, {2, 2, 2}, true},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the counts at 0 or 1.
        Scene scene;
        Scene::SetActive(&scene);
        Node* node = scene.CreateNode(c.name);
        node->AddComponent<MeshRenderer>()->SetPrimitive("box");
        node->SetPosition(c.position);
        node->SetLocalScale(c.scale);
        // The shadow sits on the same node, so it must be kept or dropped together with its box.
        node->AddComponent<BlobShadow>();
        NullRenderer renderer;
        renderer.DrawFrame(scene);
        EXPECT_EQ(renderer.LastList().opaque.size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(renderer.LastList().shadows.size(), c.drawn ? 1u : 0u) << c.name;
        Scene::SetActive(nullptr);
    }
}

// A ground piece is drawn after what lies on it, whatever their centres; boxes and planes are lit per
// vertex, round primitives by their faces on screen.
TEST(CollectFrameTest, OrdersGroundLastAndPicksTheShading) {
    Scene scene;
    Scene::SetActive(&scene);
    Node* ground = scene.CreateNode("Ground");
    ground->AddComponent<MeshRenderer>()->SetPrimitive("plane");
    // The plane now reaches 200 each way, but its centre stays at the origin, nearer the view than
    // the mark at z 30. Sorting by centres would therefore put the ground first.
    ground->SetLocalScale({400, 1, 400});
    Node* mark = scene.CreateNode("Mark");
    mark->AddComponent<MeshRenderer>()->SetPrimitive("plane");
    mark->SetPosition({0, 0.01f, 30});
    Node* drum = scene.CreateNode("Drum");
    drum->AddComponent<MeshRenderer>()->SetPrimitive("cylinder");
    drum->SetPosition({0, 0, 10});
    NullRenderer renderer;
    renderer.DrawFrame(scene);
    const auto& opaque = renderer.LastList().opaque;
    ASSERT_EQ(opaque.size(), 3u);
    const auto at = [&](const Node* node) {
        // Draws are matched to nodes by position, so the nodes here must all stand in different
        // places.
        return std::find_if(opaque.begin(), opaque.end(), [&](const MeshDraw& d) { return d.world.Translation() == node->Position(); });
    };
    EXPECT_LT(at(mark)->depth, at(ground)->depth);
    EXPECT_EQ(at(mark)->shading, Shading::Faces);
    EXPECT_EQ(at(drum)->shading, Shading::Flat);
    Scene::SetActive(nullptr);
}

TEST(MeshBoundsTest, FollowTheMeshAcrossVersions) {
    Mesh mesh;
    mesh.positions = {{-1, 0, 0}, {3, 0, 0}};
    // The centre is the middle of the extents, x from -1 to 3, and the radius reaches the farthest
    // vertex.
    EXPECT_EQ(mesh.Bounds().centre, (Vec3{1, 0, 0}));
    EXPECT_FLOAT_EQ(mesh.Bounds().radius, 2);
    mesh.positions.push_back({1, 5, 0});
    // Needed after editing positions whose bounds were already taken, before asking for them
    // again. The extents now give the centre (1, 2.5, 0), and the farthest vertex, (-1, 0, 0), is
    // sqrt(4 + 6.25) away.
    mesh.MarkChanged();
    EXPECT_EQ(mesh.Bounds().centre, (Vec3{1, 2.5f, 0}));
    EXPECT_FLOAT_EQ(mesh.Bounds().radius, std::sqrt(10.25f));
    const BoundingSphere sphere = PrimitiveMesh("sphere")->Bounds();
    // Measured to the vertices: half the diagonal of the surrounding unit cube would give about
    // 0.87.
    EXPECT_NEAR(sphere.radius, 0.5f, 1e-5f);
}

}  // namespace
