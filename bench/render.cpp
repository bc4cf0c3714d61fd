// An offscreen frame of a late-game scene at 750 x 1334 on the software rasteriser with two threads
// (LP_NUM_THREADS=2 unless set): ground with a hole, 18 tentacle tubes, 60 objects with blob shadows,
// 400 UI sprites and about 300 glyphs; target under 13 ms. Beside it the same scene drawn the naive way
// (shadow quads three times too large, a full-screen translucent UI panel), the cost the look avoids.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/look/BlobShadow.h"
#include "engine/look/Camera.h"
#include "engine/look/MeshRenderer.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Builds a synthetic late-game scene from generated meshes, primitives and UI nodes, then times
// whole frames of it drawn into an offscreen target. RunFrames() creates a LateGameScene, checks
// Ready(), draws one frame untimed and then times Frame() in the loop. The naive flag travels from
// the two benchmark functions down to Build(), where it changes only the shadow radius and adds
// one UI panel, so both variants otherwise draw the same things. The sizes here set the screen,
// the context and the renderer target alike.
constexpr int kWidth = 750, kHeight = 1334;
constexpr float kTau = 6.2831853f;

// A flat grid of (cells + 1) squared shared vertices and two triangles per cell; 32 cells give
// 1089 vertices and 2048 triangles. The z offset of 0.2 puts a fifth of the depth behind the
// origin: a depth of 120 runs from -24 to 96. cells must be above zero, as it is a divisor.
Mesh Grid(int cells, float width, float depth) {
    Mesh m;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            m.positions.push_back({(x / float(cells) - 0.5f) * width, 0, (z / float(cells) - 0.2f) * depth});
            m.normals.push_back({0, 1, 0});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // a is this cell's corner and b the one a row further on. With 32 cells, x = 0 and z =
            // 1 give a = 33 and b = 66, so the triangles are 33, 66, 67 and 33, 67, 34.
            const auto a = static_cast<std::uint32_t>(z * (cells + 1) + x), b = a + cells + 1;
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

// A tapered tube bending up and over, like a tentacle reaching out.
Mesh Tube(float phase) {
    Mesh m;
    constexpr int rings = 12, sides = 16;
    for (int r = 0; r <= rings; ++r) {
        const float t = r / float(rings), radius = 0.35f - 0.27f * t;
        const Vec3 centre{std::sin(t * 2 + phase) * 0.6f * t, t * 3, std::cos(phase) * t};
        // The loop runs to s = sides inclusive, so the first vertex of a ring is repeated at its
        // end and the indices never have to wrap. That makes 13 * 17 = 221 vertices and 384
        // triangles a tube.
        for (int s = 0; s <= sides; ++s) {
            const float a = kTau * s / sides;
            const Vec3 n{std::cos(a), 0, std::sin(a)};
            m.positions.push_back(centre + n * radius);
            m.normals.push_back(n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const auto a = static_cast<std::uint32_t>(r * (sides + 1) + s), b = a + sides + 1;
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

// Owns the scene, the context, the renderer and the generated meshes. Mesh renderers are given
// plain pointers to ground_ and tubes_, so those meshes must live as long as frames are drawn.
class LateGameScene {
public:
    explicit LateGameScene(bool naive) : ground_(Grid(32, 40, 120)) {
        Resources::SetRoot(GAME_SOURCE_DATA_DIR);
        Scene::SetActive(&scene_);
        Screen::width = kWidth;
        Screen::height = kHeight;
        offscreen_ = Offscreen::Create(kWidth, kHeight);
        // Without a context no renderer is made and nothing is built; Ready() then stays false,
        // and neither Stats() nor Frame() may be called, since both use the missing objects.
        if (!offscreen_) return;
        renderer_ = std::make_unique<GlesRenderer>();
        renderer_->SetTargetSize(kWidth, kHeight);
        driver_.SetRenderer(renderer_.get());
        Build(naive);
    }
    // The renderer goes first, while the context and the meshes still exist, and the scene stops
    // being the active one before it is destroyed. The driver still holds the renderer's address,
    // so no frame may follow.
    ~LateGameScene() {
        renderer_.reset();
        Scene::SetActive(nullptr);
    }
    bool Ready() const { return renderer_ != nullptr; }
    const FrameStats& Stats() const { return renderer_->Stats(); }

    void Frame() {
        // Binding comes first so that the step draws into the offscreen target.
        offscreen_->Bind();
        driver_.StepFrame(1.0f / 60);
        glFinish();  // the software rasteriser draws when flushed: count that work too
    }

private:
    void Build(bool naive) {
        Node* camera = scene_.CreateNode("Camera");
        camera->SetTag("MainCamera");
        camera->SetLocalPosition({0, 7.5f, -10});
        camera->SetLocalEulerAngles({35, 0, 0});
        camera->AddComponent<Camera>()->SetBackground({0.55f, 0.8f, 0.95f, 1});

        Mesh(scene_.CreateNode("Ground"), &ground_, {0.55f, 0.85f, 0.45f, 1});
        Node* hole = Primitive(scene_.CreateNode("Hole"), "disc", {0, 0, 0, 1});
        hole->SetLocalScale({6, 1, 6});
        for (int i = 0; i < 18; ++i) {
            // Each tube has its own allocation, so its address stays valid when the vector grows.
            // The tubes stand 20 degrees apart on a circle of radius 2.2.
            tubes_.push_back(std::make_unique<engine::Mesh>(Tube(i * 0.7f)));
            Node* node = Mesh(scene_.CreateNode("Tentacle"), tubes_.back().get(), {0.9f, 0.4f, 0.6f, 1});
            node->SetLocalPosition({std::cos(i * kTau / 18) * 2.2f, 0, std::sin(i * kTau / 18) * 2.2f});
        }
        for (int i = 0; i < 60; ++i) Person(i, naive);
        Interface(naive);
    }

    // Inside this class the name Mesh means this method, which is why the type is written
    // engine::Mesh.
    Node* Mesh(Node* node, const engine::Mesh* mesh, Color color) {
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetColor(color);
        return node;
    }

    Node* Primitive(Node* node, const char* name, Color color) {
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->SetPrimitive(name);
        renderer->SetColor(color);
        return node;
    }

    void Person(int i, bool naive) {
        Node* root = scene_.CreateNode("Person");
        // Six columns and ten rows: i = 7 is column 1, row 1, at x = -3.75 and z = 13. The naive
        // radius, three times as large, covers nine times the shadow area.
        root->SetLocalPosition({(i % 6 - 2.5f) * 2.5f, 0, 6 + (i / 6) * 7.0f});
        root->AddComponent<BlobShadow>()->SetRadius(naive ? 1.5f : 0.5f);
        const struct { const char* mesh; Vec3 position, scale; Color color; } parts[] = {
            {"sphere", {0, 1.4f, 0}, {0.4f, 0.4f, 0.4f}, {0.95f, 0.8f, 0.65f, 1}},
            {"box", {0, 0.8f, 0}, {0.5f, 0.7f, 0.3f}, {0.2f, 0.4f, 0.9f, 1}},
            {"box", {0, 0.25f, 0}, {0.45f, 0.5f, 0.28f}, {0.2f, 0.2f, 0.3f, 1}},
            {"cylinder", {0, 1.75f, 0}, {0.3f, 0.15f, 0.3f}, {0.9f, 0.2f, 0.2f, 1}},
        };
        for (const auto& p : parts) {
            Node* part = Primitive(root->CreateChild(p.mesh), p.mesh, p.color);
            part->SetLocalPosition(p.position);
            part->SetLocalScale(p.scale);
        }
    }

    Node* UiNode(Node* parent, Vec2 position, Vec2 size) {
        Node* node = parent->CreateChild("Item");
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return node;
    }

    void Interface(bool naive) {
        Node* root = scene_.CreateNode("UIRoot");
        root->AddComponent<CanvasScaler>();
        Node* layer = root->CreateChild("Layer");
        auto* rect = layer->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the layer over its whole
        // parent.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        layer->AddComponent<Canvas>();
        if (naive) UiNode(layer, {0, 0}, {750, 1334})->AddComponent<Image>()->SetColor({0, 0, 0, 0.2f});
        const Sprite* sprite = SpriteAtlas::Find("UI/Lv1");
        for (int i = 0; i < 400; ++i) {
            // Twenty columns 36 apart and twenty rows 18 apart, with 40 by 40 images, so
            // neighbours overlap and pixels are drawn repeatedly. i = 25 lands at (-162, -318).
            auto* image = UiNode(layer, {(i % 20 - 9.5f) * 36, -300 - (i / 20) * 18.0f}, {40, 40})->AddComponent<Image>();
            image->SetSprite(sprite);
        }
        for (int i = 0; i < 15; ++i) {
            auto* text = UiNode(layer, {0, 600 - i * 40.0f}, {700, 40})->AddComponent<Text>();
            text->SetFontSize(30);
            // The escaped bytes are a full-width colon in UTF-8. Each line has 20 visible glyphs,
            // 300 over the 15 lines, and the number makes each text different.
            text->SetText("Grasping force\xEF\xBC\x9A" + std::to_string(1000 + i) + "kg");
        }
    }

    Scene scene_;
    FrameDriver driver_{scene_};
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<GlesRenderer> renderer_;
    engine::Mesh ground_;
    std::vector<std::unique_ptr<engine::Mesh>> tubes_;
};

void RunFrames(benchmark::State& state, bool naive) {
    LateGameScene scene(naive);
    if (!scene.Ready()) {
        state.SkipWithError("no offscreen context");
        return;
    }
    // One frame before the loop keeps first-use work out of the timing.
    scene.Frame();
    for (auto _ : state) scene.Frame();
    // Read after the loop, so the counters describe the renderer's latest frame, not a sum over
    // iterations.
    state.counters["drawCalls"] = scene.Stats().drawCalls;
    state.counters["triangles"] = scene.Stats().triangles;
}

void BM_LateGameFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_LateGameFrameNaive(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateGameFrameNaive)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of the usual macro because the thread count has to be in the environment
// before a benchmark creates a context. The final 0 keeps a value the user has already set.
int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);  // what a two-core machine has; before the driver loads
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
