// The engine's share of a world frame: one physics step with the full population (60 bodies, the
// hole's reach) and the posing of 18 tentacles, headless (chains only) and drawn (with their tube
// skins). Both allocate nothing in steady state (the physics and tube skin tests assert it); a frame
// has 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BoneChain.h"
#include "engine/anim/TubeSkin.h"
#include "engine/core/Scene.h"
#include "engine/look/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace {

using namespace engine;

// Each benchmark builds its scene before the timed loop, so the loop measures the physics step or,
// in the other one, the aim updates and the posing. The physics scene is not reset between
// iterations: bodies carry on from where the last step left them, and Reach gives the trigger's
// stay events a receiver that counts them. The posing benchmark runs with argument 0 and 1, passed
// to Pose() as its drawn flag over an identical scene.
struct Reach : ComponentOf<Reach>, TriggerListener {
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

void BM_PhysicsStep60BodiesOneTrigger(benchmark::State& state) {
    Scene scene;
    Node* hole = scene.CreateNode("Hole");
    auto* reach = hole->AddComponent<BoxCollider>();
    reach->SetIsTrigger(true);
    reach->SetSize({12, 10, 18});
    reach->SetCenter({0, 0, 9});
    hole->AddComponent<Reach>();
    // Two columns at x = -2 and x = 2, one object every 2 units of z: i = 5 stands at (2, 0, 10),
    // the last at z = 118. Objects far down the line start outside the trigger.
    for (int i = 0; i < 60; ++i) {
        Node* object = scene.CreateNode("Object");
        object->SetPosition({i % 2 ? 2.0f : -2.0f, 0, static_cast<float>(i * 2)});
        object->AddComponent<BoxCollider>();
        auto* body = object->AddComponent<Rigidbody>();
        if (i % 10 == 0) {  // a few falling into the hole
            body->SetVelocity({0, -9.81f, 0});
            body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        } else {
            body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
        }
    }
    for (auto _ : state) PhysicsWorld::Instance().Step(scene);
}
BENCHMARK(BM_PhysicsStep60BodiesOneTrigger);

void BM_Pose18Tentacles(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    Scene scene;
    std::vector<Node*> aims;
    for (int t = 0; t < 18; ++t) {
        Node* root = scene.CreateNode("Floor");
        // The root is inactive while bones, skin and aim are attached, and is switched on last,
        // when the hierarchy is complete.
        root->SetActive(false);
        Node* tentacle = root->CreateChild("Tentacle");
        Node* bone = tentacle->CreateChild("Bone001");
        auto* chain = bone->AddComponent<BoneChain>();
        chain->ReadFields(nlohmann::json::parse(R"({"waving": 0.8})"));
        // Each bone hangs from the previous one, so nine more make a chain of ten, 9 * 0.25 = 2.25
        // units long.
        for (int i = 1; i < 10; ++i) {
            bone = bone->CreateChild("Bone");
            bone->SetLocalPosition({0, 0.25f, 0});
        }
        Node* skin = tentacle->CreateChild("Skin")->CreateChild("Level1");
        skin->AddComponent<MeshRenderer>();
        skin->AddComponent<TubeSkin>()->ReadFields(nlohmann::json::parse(R"({"sides": 8, "suckers": true})"));
        Node* aim = root->CreateChild("IKAim");
        aim->SetPosition({0, 2, 2});
        chain->SetAim(aim);
        chain->SetLengthMultiplier(1.2f);
        aims.push_back(aim);
        root->SetActive(true);
    }
    float clock = 0;
    for (auto _ : state) {
        clock += 1.0f / 60.0f;
        // Moving the aims gives the chains a new target every iteration; the index shifts each
        // one's x swing by a radian.
        for (size_t i = 0; i < aims.size(); ++i) aims[i]->SetPosition({std::sin(clock + i), 2, 2 + std::cos(clock)});
        AnimationSystem::Instance().Pose(scene, 1.0f / 60.0f, drawn);
    }
}
BENCHMARK(BM_Pose18Tentacles)->ArgName("drawn")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
