// worldshot OUT.png LOOK [--expand L] [--tentacles N] [--size WxH] [--at TEMPLATE X Z]...: one world scene
// ("Prefab/World/LOOK") laid out as on entering it (tiles and strips in a row, a landscape and its scenery in
// every strip, the hole at its anchor, N idle tentacles of levels 1, 2, ...) with the given templates placed at
// world (X, 0, Z), seen through the game camera. For tuning the look of the world templates; no game code runs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/look/Camera.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "framework/startup/ComponentTypes.h"
#include "scene/ObjectInfoProxy.h"

namespace {

using namespace engine;

struct Placement {
    std::string path;
    float x = 0, z = 0;
};

struct Options {
    std::string out, look;
    int expand = 0, tentacles = 0, width = 540, height = 960;
    std::vector<Placement> objects;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--expand" && i + 1 < argc) o.expand = std::atoi(argv[++i]);
        else if (arg == "--tentacles" && i + 1 < argc) o.tentacles = std::atoi(argv[++i]);
        else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (arg == "--at" && i + 3 < argc) {
            o.objects.push_back({argv[i + 1], std::strtof(argv[i + 2], nullptr), std::strtof(argv[i + 3], nullptr)});
            i += 3;
        } else if (o.out.empty()) o.out = arg;
        else if (o.look.empty()) o.look = arg;
        else return false;
    }
    return !o.out.empty() && !o.look.empty();
}

Node* Place(Node* parent, const std::string& path, Vec3 local) {
    auto instance = Templates::Instantiate(path);
    if (!instance) {
        Log::Error("worldshot: no template {0}", path);
        return nullptr;
    }
    Node* node = parent->AddChild(std::move(instance));
    node->SetLocalPosition(local);
    return node;
}

// Landscape i in strip i, with the scenery the strip would draw for it.
void FillStrip(Node* strip, int envType) {
    Node* env = Place(strip, "Prefab/Env/Env" + std::to_string(envType), {0, 0, 0});
    Node* objects = env ? env->Find("Object") : nullptr;
    if (!objects) return;
    struct Scenery { const char* prefix; int variants, count; float spreadX, spacing; };
    const Scenery table[] = {{"Prefab/Build/Build_", 3, 4, 1, 20}, {"Prefab/Grass/grass", 13, 18, 20, 5},
                             {"Prefab/Ice/ice", 13, 18, 20, 5}, {"Prefab/Sea/ship", 4, 3, 1, 30}};
    const Scenery& s = table[envType - 1];
    for (int n = 0; n < s.count; ++n) {
        const int variant = 1 + (n * 7 + envType) % s.variants;
        const float x = s.spreadX * std::sin(n * 2.3f + envType);
        Place(objects, s.prefix + std::to_string(variant), {x, 0, s.spacing * n});
    }
}

// Tentacle i at level 1 + i % 8, placed around the hole's centre as the game places floor i.
void AddTentacles(Node* parent, int count) {
    const Vec3 quadrant[4] = {{1, 0, 1}, {-1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};
    for (int i = 0; i < count; ++i) {
        Node* tentacle = Place(parent, "Prefab/Tentacle/Tentacle", {0, 0, 0});
        if (!tentacle) return;
        const Vec3 d = quadrant[i % 4];
        const Vec3 v = Vec3{0.05f * d.x, 0, 0.08f * d.z}.Normalized();
        tentacle->SetLocalPosition(v * (0.12f * static_cast<float>(i)));
        if (Node* skins = tentacle->Find("Tentacle/Skin"))
            for (int k = 0; k < skins->ChildCount(); ++k) skins->Child(k)->SetActive(k == i % 8);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs("usage: worldshot OUT.png City|Grass|Ice|Sea [--expand L] [--tentacles N] [--size WxH] [--at TEMPLATE X Z]...\n",
                   stderr);
        return 2;
    }
    Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    RegisterComponentTypes();
    Scene scene;
    Scene::SetActive(&scene);

    auto world = Templates::Instantiate("Prefab/World/" + o.look);
    if (!world) return 1;
    Node* root = scene.AddRoot(std::move(world));
    if (Node* tiles = root->Find("Move/Plane/Plane"))
        for (int i = 0; i < tiles->ChildCount(); ++i) tiles->Child(i)->SetLocalPosition({0, 0, 49.9f * i});
    if (Node* strips = root->Find("Move/Env"))
        for (int i = 0; i < strips->ChildCount(); ++i) {
            strips->Child(i)->SetLocalPosition({0, 0, 99.9f * i});
            FillStrip(strips->Child(i), 1 + i % 4);
        }
    const float holeScale = 0.8f * std::pow(1.15f, static_cast<float>(o.expand));
    if (Node* anchor = root->Find("Hole"))
        if (Node* hole = Place(anchor, "Prefab/Hole/Hole", {0, 0, 0}))
        {
            if (Node* black = hole->Find("BlackHole")) black->SetLocalScale({holeScale, 1, holeScale});
            if (Node* tentacles = hole->Find("Tentacle")) AddTentacles(tentacles, o.tentacles);
        }

    // The game camera: fixed view, pulled back one unit along its line of sight per Expand level.
    Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->SetTag("MainCamera");
    const Quat rotation = Quat::Euler(35, -19, 0);
    cameraNode->SetLocalRotation(rotation);
    cameraNode->SetLocalPosition(Vec3{2.82f, 7.46f, 2.0f} - rotation * Vec3{0, 0, 1} * static_cast<float>(o.expand));
    auto* camera = cameraNode->AddComponent<Camera>();
    camera->SetFieldOfView(static_cast<float>(o.width) / o.height > 0.5f ? 60.f : 70.f);
    camera->SetBackground({0.627f, 0.886f, 1.0f, 1});  // the first colour of the background cycle

    auto offscreen = Offscreen::Create(o.width, o.height);
    if (!offscreen) return 1;
    FrameDriver driver(scene);
    for (int frame = 0; frame < 30; ++frame) driver.StepFrame(1.0f / 60);  // let the chains settle
    // Objects come last: nothing holds them up against gravity here, as the game's own code does.
    Node* objects = root->Find("Move/Plane/Object");
    for (const Placement& p : o.objects)
        if (Node* n = Place(objects ? objects : root, p.path, {0, 0, 0})) {
            // Placed as the game places them: raised by their offset, aircraft held 4 above the road.
            const auto* info = n->GetComponent<ObjectInfoProxy>();
            const float y = !info ? 0 : info->objectType == ObjectType::Plane ? 4.f : info->offset.y;
            n->SetPosition({p.x, y, p.z});
        }
    GlesRenderer renderer;
    renderer.SetTargetSize(o.width, o.height);
    offscreen->Bind();
    driver.SetRenderer(&renderer);
    driver.StepFrame(1.0f / 60);
    driver.SetRenderer(nullptr);
    const bool written = offscreen->SavePng(o.out);
    Scene::SetActive(nullptr);
    return written ? 0 : 1;
}
