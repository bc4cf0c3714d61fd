// preview OUT.png TEMPLATE...: draws node templates (resource paths such as "Prefab/Target/Level_1/1")
// side by side on a plain ground, seen from the game's camera angle, lit by the default sun. Only
// the look of each template is kept (meshes, shadows, labels, animation): no game behaviour runs, so
// any template previews without the world around it. Drawn at --at T seconds (0.3) after they
// appear, so animations and particles have started. Options: --data DIR, --size WxH, --at T.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TubeSkin.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/look/BlobShadow.h"
#include "engine/look/Camera.h"
#include "engine/look/DirectionalLight.h"
#include "engine/look/MeshRenderer.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/Text.h"
#include "framework/startup/ComponentTypes.h"

namespace {

using namespace engine;

constexpr float kPitch = 35;   // the game camera's downward angle
constexpr float kGap = 0.4f;   // between neighbours, world units
constexpr float kStep = 1.0f / 60;

bool IsLook(const Component& c) {
    return dynamic_cast<const MeshRenderer*>(&c) || dynamic_cast<const BlobShadow*>(&c) ||
           dynamic_cast<const Text*>(&c) || dynamic_cast<const Animator*>(&c) ||
           dynamic_cast<const ParticleSystem*>(&c) || dynamic_cast<const BoneChain*>(&c) ||
           dynamic_cast<const TubeSkin*>(&c);
}

// A copy of the template with its look components only.
std::unique_ptr<Node> CopyLook(const Node& source) {
    auto copy = std::make_unique<Node>(source.Name());
    copy->SetActive(source.ActiveSelf());
    copy->SetLocalPosition(source.LocalPosition());
    copy->SetLocalRotation(source.LocalRotation());
    copy->SetLocalScale(source.LocalScale());
    for (const auto& c : source.Components())
        if (IsLook(*c)) copy->AttachComponent(c->Clone());
    for (int i = 0; i < source.ChildCount(); ++i) copy->AddChild(CopyLook(*source.Child(i)));
    return copy;
}

struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool Empty() const { return lo.x > hi.x; }
    void Add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

void AddBounds(const Node& node, Bounds& bounds) {
    if (!node.ActiveSelf()) return;
    if (const auto* renderer = node.GetComponent<MeshRenderer>(); renderer && renderer->GetMesh())
        for (Vec3 p : renderer->GetMesh()->positions) bounds.Add(node.LocalToWorld().MultiplyPoint(p));
    for (int i = 0; i < node.ChildCount(); ++i) AddBounds(*node.Child(i), bounds);
}

struct Options {
    std::string out;
    std::vector<std::string> templates;
    std::string data = GAME_SOURCE_DATA_DIR;
    int width = 0, height = 480;
    float at = 0.3f;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) o.data = argv[++i];
        else if (arg == "--at" && i + 1 < argc) o.at = std::max(0.0f, std::strtof(argv[++i], nullptr));
        else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16) return false;
        } else if (o.out.empty()) o.out = arg;
        else o.templates.push_back(arg);
    }
    return !o.out.empty() && !o.templates.empty();
}

// Lays the instances out along x, each centred on its own bounds, and returns the row's bounds.
Bounds LayOut(const std::vector<Node*>& items) {
    Bounds row;
    float x = 0;
    for (Node* item : items) {
        Bounds b;
        AddBounds(*item, b);
        if (b.Empty()) b.Add({0, 0, 0});
        const float width = b.hi.x - b.lo.x;
        item->SetLocalPosition(item->LocalPosition() + Vec3{x - b.lo.x, 0, -(b.lo.z + b.hi.z) * 0.5f});
        row.Add({x, b.lo.y, b.lo.z - (b.lo.z + b.hi.z) * 0.5f});
        row.Add({x + width, b.hi.y, b.hi.z - (b.lo.z + b.hi.z) * 0.5f});
        x += width + kGap;
    }
    return row;
}

void AddStage(Scene& scene, const Bounds& row, float aspect) {
    const Vec3 centre = (row.lo + row.hi) * 0.5f;
    const Vec3 size = row.hi - row.lo;
    const float radius = std::max(size.Length() * 0.5f, 0.5f);
    const float vHalf = 30 * kDegToRad, hHalf = std::atan(std::tan(vHalf) * aspect);
    // Far enough that the row's width fits across and its height (seen at the pitch) fits up.
    const float seenHeight = size.y * std::cos(kPitch * kDegToRad) + size.z * std::sin(kPitch * kDegToRad);
    const float distance = 1.15f * std::max(size.x * 0.5f / std::tan(hHalf), seenHeight * 0.5f / std::tan(vHalf)) +
                           size.z * 0.5f + 0.5f;

    Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->SetTag("MainCamera");
    const Quat rotation = Quat::Euler(kPitch, 0, 0);
    cameraNode->SetLocalRotation(rotation);
    cameraNode->SetLocalPosition(centre - rotation * Vec3{0, 0, distance});
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->SetBackground({0.62f, 0.80f, 0.95f, 1});

    Node* ground = scene.CreateNode("Ground");
    ground->SetLocalPosition({centre.x, std::min(row.lo.y, 0.0f) - 0.001f, centre.z});
    ground->SetLocalScale({radius * 8, 1, radius * 8});
    auto* renderer = ground->AddComponent<MeshRenderer>();
    renderer->SetPrimitive("plane");
    renderer->SetColor({0.82f, 0.86f, 0.78f, 1});
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs("usage: preview OUT.png TEMPLATE... [--data DIR] [--size WxH] [--at T]\n"
                   "  e.g. preview out.png Prefab/Target/Level_1/1 Prefab/Target/Level_2/1\n", stderr);
        return 2;
    }
    if (options.width == 0)
        options.width = std::clamp(static_cast<int>(options.templates.size()) * 320, 640, 2400);
    Resources::SetRoot(options.data);
    RegisterComponentTypes();

    Scene scene;
    Scene::SetActive(&scene);
    std::vector<Node*> items;
    for (const std::string& path : options.templates) {
        const Node* prototype = Templates::Load(path);
        if (!prototype) {
            Log::Error("preview: no template {0} below {1}", path, options.data);
            continue;
        }
        items.push_back(scene.AddRoot(CopyLook(*prototype)));
    }
    if (items.empty()) return 1;

    auto offscreen = Offscreen::Create(options.width, options.height);
    if (!offscreen) return 1;
    FrameDriver driver(scene);
    driver.StepFrame(kStep);  // generated meshes are built in their first frame
    AddStage(scene, LayOut(items), static_cast<float>(options.width) / options.height);
    for (float t = kStep; t + kStep < options.at; t += kStep) driver.StepFrame(kStep);

    GlesRenderer renderer;
    renderer.SetTargetSize(options.width, options.height);
    offscreen->Bind();
    driver.SetRenderer(&renderer);
    driver.StepFrame(kStep);
    driver.SetRenderer(nullptr);
    const bool written = offscreen->SavePng(options.out);
    Scene::SetActive(nullptr);
    return written ? 0 : 1;
}
