/*
 * Pins down the order of work inside FrameDriver::StepFrame and the moment at which the store is
 * committed. Small components, a routine, a tween and an animation clip append to one shared
 * journal, and the tests compare it with the expected sequence after a step. The store tests swap
 * in their own Store and read what Commit saw. Scheduler, tween manager, physics world, active
 * scene and store are reached globally, so the tests undo what they set there before they end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameDriver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"
#include "engine/platform/Loops.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

// Shared by the tests in this file, so a test clears it right before the step it wants to judge.
std::vector<std::string> journal;

struct Recorder : ComponentOf<Recorder> {
    std::string name;
    void OnUpdate() override { journal.push_back("update " + name); }
    void OnDestroy() override { journal.push_back("destroyed " + name); }
};


// Waits before it writes, so starting it records nothing and each resumption adds one entry. It
// never finishes by itself and has to be stopped by its handle.
Routine EveryFrame() {
    for (;;) {
        co_await WaitFrame{};
        journal.push_back("routine");
    }
}

TEST(FrameDriverTest, OneFrameRunsItsStepsInOrder) {
    Scene scene;
    Scene::SetActive(&scene);
    FrameDriver driver(scene);
    for (const char* name : {"first", "second"}) scene.CreateNode(name)->AddComponent<Recorder>()->name = name;
    const RoutineHandle routine = RoutineScheduler::Instance().Start(EveryFrame());
    float value = 0;
    // The setter's comma expression stores the value and then writes the journal. Both lambdas
    // hold references to a local, so the tween must be killed before the test returns.
    const Tween tween = TweenManager::Instance().Float(
        [&] { return value; }, [&](float v) { value = v, journal.push_back("tween"); }, 1.0f, 10.0f);
    driver.StepFrame(kFixedStep);  // starts the components

    journal.clear();
    // Only dooms the node: its component skips the coming update, yet OnDestroy runs after the
    // tween step, which is why "destroyed second" comes last in the journal.
    Scene::Destroy(scene.Find("second"));
    driver.StepFrame(kFixedStep);
    // A node already doomed is not updated any more; it goes at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"update first", "routine", "tween", "destroyed second"}));
    EXPECT_EQ(scene.Find("second"), nullptr);
    RoutineScheduler::Instance().Stop(routine);  // the next test of this program starts clean
    tween.Kill();
    Scene::SetActive(nullptr);
}

// The hole's reach hears its objects before anyone updates, and animators pose after the tweens.
TEST(FrameDriverTest, PhysicsComesBeforeTheUpdatesAndAnimationAfterTheTweens) {
    // Only the stay callback is overridden, so the enter of the first overlap leaves no entry.
    struct Reach : ComponentOf<Reach>, TriggerListener {
        void OnTriggerStay(Collider&) override { journal.push_back("trigger stay"); }
    };
    struct Clip : ComponentOf<Clip>, AnimationEventReceiver {
        void OnAnimationEvent(const std::string& name) override { journal.push_back("event " + name); }
    };
    Scene scene;
    Scene::SetActive(&scene);
    FrameDriver driver(scene);
    // Step time left over from an earlier test would shift when physics steps fall, and the 0.02
    // and 0.01 frames below rely on starting from zero.
    PhysicsWorld::Instance().ResetClock();
    // Neither node is given a position, so the two boxes overlap from the start.
    Node* reach = scene.CreateNode("Reach");
    reach->AddComponent<BoxCollider>()->SetIsTrigger(true);
    reach->AddComponent<Reach>();
    Node* object = scene.CreateNode("Object");
    object->AddComponent<BoxCollider>();
    object->AddComponent<Recorder>()->name = "object";
    Node* effect = scene.CreateNode("Effect");
    // Kept inactive while it is put together, so the animator has its clip and its event receiver
    // beside it before it becomes active.
    effect->SetActive(false);
    // The looping clip is as long as one 0.02 frame, so such a frame passes the event at time 0
    // once, while the later 0.01 frame stops halfway and fires nothing.
    effect->AddComponent<Animator>()->ReadFields(nlohmann::json::parse(
        R"({"initial": "beat", "clips": {"beat": {"length": 0.02, "loop": true, "events": [{"time": 0, "name": "beat"}]}}})"));
    effect->AddComponent<Clip>();
    effect->SetActive(true);
    float value = 0;
    const Tween tween = TweenManager::Instance().Float([&] { return value; }, [&](float v) { value = v, journal.push_back("tween"); },
                                   1.0f, 10.0f);
    driver.StepFrame(0.02f);  // the first overlap enters; later steps stay

    journal.clear();
    driver.StepFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"trigger stay", "update object", "tween", "event beat"}));
    journal.clear();
    driver.StepFrame(0.01f);  // half a physics step: no trigger call this frame
    EXPECT_EQ(journal, (std::vector<std::string>{"update object", "tween"}));
    tween.Kill();
    Scene::SetActive(nullptr);
}

TEST(FrameDriverTest, EveryFrameEndsWithTheStoreDurable) {
    // Counts through a pointer to the test's local, because the store itself is handed over to
    // Store::Use and is out of the test's hands afterwards.
    struct CountingStore final : MemoryStore {
        int* commits;
        explicit CountingStore(int* c) : commits(c) {}
        void Commit() override { ++*commits; }
    };
    int commits = 0;
    Store::Use(std::make_unique<CountingStore>(&commits));
    Scene scene;
    FrameDriver driver(scene);
    RunHeadless([&](float step) { driver.StepFrame(step); }, 1.0);
    // An exact count: a frame that committed twice or skipped its commit would change the total.
    EXPECT_EQ(commits, 60);
    // Takes the counting store out of use before the local counter it points to goes away.
    Store::Use(nullptr);
}

// What a frame writes, from its updates to the destruction at its end, is durable when it returns: a
// commit at the start of the next frame would leave each frame's writes to a kill in between.
TEST(FrameDriverTest, WhatAFrameWritesIsDurableWhenItEnds) {
    // Copies the value at each commit, so `durable` shows what would survive a kill, not what was
    // merely written. It stays empty until the first commit.
    struct DurableStore final : MemoryStore {
        std::optional<int> durable;
        void Commit() override { durable = FindInt("written"); }
    };
    struct Writer : ComponentOf<Writer> {
        int frames = 0;
        void OnUpdate() override { Store::Current().SetInt("written", ++frames); }
        void OnDestroy() override { Store::Current().SetInt("written", -1); }
    };
    auto owned = std::make_unique<DurableStore>();
    // Taken before ownership moves to Store::Use; the reference is good only while that store is
    // in use, so the checks come before Store::Use(nullptr).
    DurableStore& store = *owned;
    Store::Use(std::move(owned));
    Scene scene;
    Scene::SetActive(&scene);
    FrameDriver driver(scene);
    Node* node = scene.CreateNode("writer");
    node->AddComponent<Writer>();
    for (int frame = 1; frame <= 3; ++frame) {
        driver.StepFrame(kFixedStep);
        // Frame 1 writes 1 and must have committed 1 on return; a commit made before the updates
        // would still show the previous frame's value.
        EXPECT_EQ(store.durable, frame);
    }
    Scene::Destroy(node);
    driver.StepFrame(kFixedStep);
    // The doomed writer gets no fourth update, so -1 can only come from OnDestroy, which means the
    // commit follows the destruction.
    EXPECT_EQ(store.durable, -1);
    Scene::SetActive(nullptr);
    Store::Use(nullptr);
}

}  // namespace
