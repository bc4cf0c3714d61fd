/*
 * Checks how frame time becomes fixed steps, how bodies move in a step, and which trigger
 * callbacks follow from overlapping colliders. PhysicsWorld is a single instance shared by the
 * tests: Simulate turns frame time into steps and carries the remainder, while Step runs one fixed
 * step on the given scene, which most tests call directly. The trigger tests share a fixture whose
 * Journal turns callbacks into text lines, returned step by step. The later tests cover scene
 * changes made from inside a callback, allocation in steady running, and layer names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

constexpr float kStep = PhysicsWorld::kFixedDeltaTime;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- the fixed step out of frame time

struct StepCountCase {
    const char* name;
    std::vector<float> frames;
    int expectedSteps;
};

class PhysicsStepCount : public testing::TestWithParam<StepCountCase> {};

TEST_P(PhysicsStepCount, RunsTheWholeStepsTheFramesAddUpTo) {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Instance();
    // The clock lives in the shared instance, so a remainder left by an earlier case would shift
    // the count of this one.
    world.ResetClock();
    int steps = 0;
    // Simulate returns the number of steps it ran for that frame; a frame may run none and only
    // add to the remainder.
    for (float frame : GetParam().frames) steps += world.Simulate(scene, frame);
    EXPECT_EQ(steps, GetParam().expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PhysicsStepCount,
    testing::Values(StepCountCase{"OneStepExactly", {0.02f}, 1},
                    StepCountCase{"ShortFrameWaits", {0.019f}, 0},
                    StepCountCase{"RemainderCarriesOver", {0.03f, 0.01f}, 2},
                    StepCountCase{"SixtyHertzSixFramesMakeFive", std::vector<float>(6, 1.0f / 60.0f), 5},
                    StepCountCase{"SixtyHertzOneSecondMakesFifty", std::vector<float>(60, 1.0f / 60.0f), 50},
                    StepCountCase{"FastFramesSumWithoutLosingAStep", std::vector<float>(3, 1.0f / 150.0f), 1},
                    StepCountCase{"PausedGameTimeRunsNothing", {0, 0, 0}, 0},
                    StepCountCase{"NegativeTimeIsIgnored", {-1, 0.02f}, 1},
                    StepCountCase{"StallIsCappedAndItsRestDropped", {1.0f, 0.01f}, PhysicsWorld::kMaxStepsPerFrame}),
    [](const auto& info) { return std::string(info.param.name); });

// --- bodies

struct BodyCase {
    const char* name;
    Vec3 velocity;
    bool useGravity;
    bool isKinematic;
    RigidbodyConstraints constraints;
    Vec3 expectedPosition;  // after one step from the origin
};

class BodyIntegration : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyIntegration, MovesByVelocityAndGravityWithinItsConstraints) {
    const BodyCase& c = GetParam();
    Scene scene;
    Rigidbody* body = scene.CreateNode("Body")->AddComponent<Rigidbody>();
    body->SetVelocity(c.velocity);
    body->SetUseGravity(c.useGravity);
    body->SetIsKinematic(c.isKinematic);
    body->SetConstraints(c.constraints);
    PhysicsWorld::Instance().Step(scene);
    ExpectNear(body->GetNode()->Position(), c.expectedPosition);
}

// Velocity is updated before position. A body at rest therefore falls g * step * step = 9.81 *
// 0.0004 = 0.0039 in its first step, not half of that, and the tolerance of 1e-5 is fine enough to
// tell the two apart. Starting at -9.81, the speed first grows to 10.0062 and the body falls about
// 0.2001.
constexpr float g = 9.81f;
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyIntegration,
    testing::Values(
        BodyCase{"FallsUnderGravity", {}, true, false, RigidbodyConstraints::None, {0, -g * kStep * kStep, 0}},
        BodyCase{"DropIntoTheHoleKeepsItsSpeedAndGainsGravity", {0, -g, 0}, true, false,
                 RigidbodyConstraints::FreezeRotation, {0, -(g + g * kStep) * kStep, 0}},
        BodyCase{"FrozenHeightStaysOnTheRoad", {0, 5, 0}, true, false,
                 RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation, {0, 0, 0}},
        BodyCase{"FrozenXMovesOnlyOnTheOthers", {1, 2, 3}, false, false, RigidbodyConstraints::FreezePositionX,
                 {0, 2 * kStep, 3 * kStep}},
        BodyCase{"FreezeAllStaysPut", {1, 2, 3}, true, false, RigidbodyConstraints::FreezeAll, {}},
        BodyCase{"KinematicIsLeftToTheGame", {1, 2, 3}, true, true, RigidbodyConstraints::None, {}},
        BodyCase{"NoGravityDrifts", {1, 0, -1}, false, false, RigidbodyConstraints::None, {kStep, 0, -kStep}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bodies, MoveInWorldSpaceUnderATurnedAndScaledParent) {
    Scene scene;
    Node* parent = scene.CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node* child = parent->CreateChild("Body");
    Rigidbody* body = child->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 50});
    PhysicsWorld::Instance().Step(scene);
    // The velocity is in world space: 50 * 0.02 moves the body 1 along world z. Taken as local, it
    // would be turned and doubled by the parent and end at 12, 0, 0.
    ExpectNear(child->Position(), {10, 0, 1});
}

TEST(Bodies, PartsFallWithTheObjectTheyBelongTo) {
    // An object dropping into the hole: every body of it falls, the parts keep their place on it,
    // whichever order the bodies were made in.
    for (bool partFirst : {false, true}) {
        Scene scene;
        Node* object = scene.CreateNode("Object");
        Node* part = object->CreateChild("Wheel");
        part->SetLocalPosition({1, 0, 0});
        // The loop makes the object's body before or after the part's, so the result cannot depend
        // on which one the step visits first.
        Rigidbody* objectBody = partFirst ? nullptr : object->AddComponent<Rigidbody>();
        Rigidbody* partBody = part->AddComponent<Rigidbody>();
        if (partFirst) objectBody = object->AddComponent<Rigidbody>();
        for (Rigidbody* body : {partBody, objectBody}) body->SetVelocity({0, -9.81f, 0});
        for (int i = 0; i < 10; ++i) PhysicsWorld::Instance().Step(scene);
        // The part already moves with its parent. If its own fall were added on top, it would sink
        // below its place on the object.
        ExpectNear(part->LocalPosition(), {1, 0, 0}, 1e-4f);
        // Ten steps at the starting speed give 1.96 and gravity adds about 0.22, so the object
        // passes -2 only if both take effect.
        EXPECT_LT(object->Position().y, -2) << partFirst;
    }
}

TEST(Bodies, AtRestTheyLeaveTheirNodeToTheGame) {
    Scene scene;
    Node* node = scene.CreateNode("Body");
    Rigidbody* body = node->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    // The node is moved after the body was added. The step must work from the node's current
    // position, including the frozen height of 2, and not put back an earlier one.
    node->SetPosition({1, 2, 3});
    PhysicsWorld::Instance().Step(scene);
    ExpectNear(node->Position(), {1, 2, 3});
}

// Gravity is on by default, so a body that did take part would drop by 0.0039 in this step, well
// outside the tolerance.
TEST(Bodies, HiddenOrDisabledBodiesDoNotMove) {
    Scene scene;
    Node* hidden = scene.CreateNode("Hidden");
    hidden->AddComponent<Rigidbody>();
    hidden->SetActive(false);
    Node* disabled = scene.CreateNode("Disabled");
    disabled->AddComponent<Rigidbody>()->SetEnabled(false);
    PhysicsWorld::Instance().Step(scene);
    ExpectNear(hidden->Position(), {});
    ExpectNear(disabled->Position(), {});
}

TEST(Bodies, ReadTheirTemplateFields) {
    // The body belongs to no node, so reading fields must not depend on one.
    Rigidbody body;
    body.ReadFields(nlohmann::json::parse(
        R"({"useGravity": false, "isKinematic": true, "mass": 3, "constraints": ["FreezeRotation", "FreezePositionY"]})"));
    EXPECT_FALSE(body.UseGravity());
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Mass(), 3);
    // The names in the list are combined as flags, so their order does not matter.
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);

    LogCapture log;
    Rigidbody other;
    other.ReadFields(nlohmann::json::parse(R"({"constraints": ["FreezeSideways"]})"));
    // An unknown name is logged and adds no flag; it does not fail the read.
    EXPECT_EQ(other.Constraints(), RigidbodyConstraints::None);
    EXPECT_TRUE(log.Contains("FreezeSideways"));
}

// --- triggers

struct Journal : ComponentOf<Journal>, TriggerListener {
    // Must be set before the first step that can report a contact, since the callbacks use it
    // without a check.
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(Collider& other) override { lines->push_back("enter " + other.GetNode()->Name()); }
    void OnTriggerStay(Collider& other) override { lines->push_back("stay " + other.GetNode()->Name()); }
    void OnTriggerExit(Collider& other) override { lines->push_back("exit " + other.GetNode()->Name()); }
};

// A 2 x 2 x 2 trigger at the origin and a unit box that the test moves: they overlap while the box's
// centre is within 1.5 of the origin on every axis.
struct TriggerFixture : testing::Test {
    Scene scene;
    std::vector<std::string> lines;
    Node* reach = nullptr;
    Node* object = nullptr;
    BoxCollider* objectBox = nullptr;

    void SetUp() override {
        reach = scene.CreateNode("Reach");
        BoxCollider* box = reach->AddComponent<BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        // The listener sits on the same node as the trigger it hears.
        reach->AddComponent<Journal>()->lines = &lines;
        // At z = 10 the box starts well outside the trigger, so a test begins without a contact
        // unless it moves the box first.
        object = AddObject("Car", {0, 0, 10});
        objectBox = object->GetComponent<BoxCollider>();
    }
    Node* AddObject(const char* name, Vec3 at) {
        Node* n = scene.CreateNode(name);
        // The collider keeps its default size, which is the unit box the distances in these tests
        // rely on.
        n->AddComponent<BoxCollider>();
        n->SetPosition(at);
        return n;
    }
    std::vector<std::string> Step() {
        // The journal is emptied first, so the result holds the lines of this step alone.
        lines.clear();
        PhysicsWorld::Instance().Step(scene);
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TriggerFixture, PassingThroughEntersStaysAndExits) {
    // The half sizes add up to 1 + 0.5 = 1.5. Between 1.6 and 1.4 the box enters, at exactly -1.5
    // the touching faces still count as overlap, and -1.6 ends it.
    const std::vector<std::pair<float, Lines>> steps = {
        {10, {}}, {1.6f, {}}, {1.4f, {"enter Car"}}, {0, {"stay Car"}}, {-1.5f, {"stay Car"}},
        {-1.6f, {"exit Car"}}, {-10, {}}};
    for (const auto& [z, expected] : steps) {
        object->SetPosition({0, 0, z});
        EXPECT_EQ(Step(), expected) << "at z = " << z;
    }
}

TEST_F(TriggerFixture, GoingAwayInsideTheVolumeLeavesIt) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas cannot capture and receive the fixture as an
        // argument instead.
        void (*leave)(TriggerFixture&);
        void (*back)(TriggerFixture&);
    };
    const Case cases[] = {
        {"hidden", [](TriggerFixture& f) { f.object->SetActive(false); }, [](TriggerFixture& f) { f.object->SetActive(true); }},
        {"collider disabled", [](TriggerFixture& f) { f.objectBox->SetEnabled(false); },
         [](TriggerFixture& f) { f.objectBox->SetEnabled(true); }},
    };
    object->SetPosition({});
    // Makes the contact that the first case will break. Each case ends with the box back inside,
    // which sets up the next one.
    Step();
    for (const Case& c : cases) {
        c.leave(*this);
        EXPECT_EQ(Step(), Lines{"exit Car"}) << c.name;
        // The exit is reported once; a second step with the box still away must be silent.
        EXPECT_EQ(Step(), Lines{}) << c.name;
        c.back(*this);
        EXPECT_EQ(Step(), Lines{"enter Car"}) << c.name;
    }
}

TEST_F(TriggerFixture, ADestroyedColliderLeavesWithoutACall) {
    object->SetPosition({});
    Step();
    Scene::Destroy(object);
    scene.FlushDestroyed();
    // A collider that is merely hidden gets an exit, but the callback takes a reference to the
    // collider, and after the flush there is no longer one to pass.
    EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerFixture, AHiddenTriggerHearsNothingAndStartsAfreshWhenShown) {
    object->SetPosition({});
    Step();
    reach->SetActive(false);
    EXPECT_EQ(Step(), Lines{});
    reach->SetActive(true);
    // The contact was forgotten while the trigger was hidden, without an exit, so the box that
    // never moved enters again and does not stay.
    EXPECT_EQ(Step(), Lines{"enter Car"});
}

TEST_F(TriggerFixture, ReportsOnlySolidBoxesOfOtherNodes) {
    // The car is kept away so that the three colliders added below are the only candidates. Each
    // lies at the origin inside the trigger and is left out for a different reason: same node,
    // itself a trigger, or not a box.
    object->SetPosition({0, 0, 10});
    reach->AddComponent<BoxCollider>();  // its own node's box
    Node* otherTrigger = AddObject("OtherTrigger", {});
    otherTrigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Node* ground = scene.CreateNode("Ground");
    ground->AddComponent<MeshCollider>();
    EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerFixture, ADisabledListenerHearsNothing) {
    reach->GetComponent<Journal>()->SetEnabled(false);
    object->SetPosition({});
    EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerFixture, UsesTheWorldBoxOfATurnedScaledTrigger) {
    reach->GetComponent<BoxCollider>()->SetSize({2, 2, 10});  // long along local z
    reach->SetLocalEulerAngles({0, 90, 0});                    // now long along world x
    reach->SetLocalScale({1, 1, 2});
    // The local length of 10 is doubled by the scale and turned onto world x, giving a half length
    // of 10. With the probe's 0.5 the limit on x is 10.5, hence 10.4 inside and 10.6 outside; on z
    // it is still 1.5.
    const std::vector<std::pair<Vec3, bool>> probes = {
        {{10, 0, 0}, true}, {{10.4f, 0, 0}, true}, {{10.6f, 0, 0}, false}, {{0, 0, 1.4f}, true}, {{0, 0, 1.6f}, false}};
    for (const auto& [at, inside] : probes) {
        object->SetPosition(at);
        Step();
        EXPECT_EQ(Step().size(), inside ? 1u : 0u) << at.x << ", " << at.z;  // "stay" while inside
        // Moves the object out and lets the contact end, so the next probe does not begin with one
        // left over.
        object->SetPosition({0, 100, 0});
        Step();
    }
}

TEST_F(TriggerFixture, ListenersMayChangeTheSceneDuringTheStep) {
    // A listener that hides what it touches and adds a new object with a collider, as game code may.
    struct Meddler : ComponentOf<Meddler>, TriggerListener {
        Scene* scene = nullptr;
        int created = 0;
        void OnTriggerEnter(Collider& other) override {
            // Hides the node whose contact is being reported, while the step is still running.
            other.GetNode()->SetActive(false);
            // The limit ends the chain. New boxes appear at the origin inside the trigger, so
            // without it each one entered would create another.
            if (created++ < 3) {
                Node* n = scene->CreateNode("Spawned");
                n->AddComponent<BoxCollider>();
            }
        }
    };
    reach->AddComponent<Meddler>()->scene = &scene;
    object->SetPosition({});
    AddObject("Bus", {0.5f, 0, 0});
    const Lines first = Step();
    // The colliders created during the step are handled in the same step. Car and Bus create two,
    // the first of these creates the third, and the limit stops it there, which makes five enters.
    EXPECT_EQ(first, (Lines{"enter Car", "enter Bus", "enter Spawned", "enter Spawned", "enter Spawned"}));
    const Lines second = Step();
    // Car and Bus were hidden inside their own enter callbacks, and each still gets exactly one
    // exit in the next step.
    EXPECT_EQ(std::count(second.begin(), second.end(), "exit Car"), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), "exit Bus"), 1);
}

TEST_F(TriggerFixture, SteadyStepsAllocateNothing) {
    struct Counter : ComponentOf<Counter>, TriggerListener {
        int enters = 0, stays = 0, exits = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
        void OnTriggerStay(Collider&) override { ++stays; }
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    reach->GetComponent<Journal>()->SetEnabled(false);  // its lines are strings
    Counter* counter = reach->AddComponent<Counter>();
    std::vector<Node*> cars;
    for (int i = 0; i < 60; ++i) {
        Node* car = AddObject("Car", {0, 0, 3.0f * static_cast<float>(i) - 30});
        // The frozen height keeps gravity from carrying the cars below the trigger over the many
        // steps.
        car->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionY);
        cars.push_back(car);
    }
    auto drive = [&](int steps) {
        for (int step = 0; step < steps; ++step) {
            // The cars go back by 0.5 for 20 steps and forward again for 20, so they return to
            // their places every 40 steps. A drive of 40 therefore meets each situation that the
            // measured 200 steps repeat five times.
            for (Node* car : cars) car->SetPosition(car->Position() + Vec3{0, 0, step % 40 < 20 ? -0.5f : 0.5f});
            PhysicsWorld::Instance().Step(scene);
        }
    };
    drive(40);  // the contact list reaches its working size
    const std::size_t before = testalloc::Count();
    drive(200);
    EXPECT_EQ(testalloc::Count(), before);
    EXPECT_GT(counter->enters, 0);
    EXPECT_GT(counter->exits, 0);
    // The overlap is 3 units long and a car covers 0.5 per step, so a passing car stays for
    // several steps for each time it enters.
    EXPECT_GT(counter->stays, counter->enters);
}

// --- layers

TEST(Layers, NamesAndNumbersMatchBothWays) {
    const std::pair<const char*, int> layers[] = {
        {"Default", Layers::Default}, {"UI", Layers::UI}, {"Resource", Layers::Resource}, {"NoCol", Layers::NoCol}};
    for (const auto& [name, number] : layers) {
        EXPECT_EQ(Layers::NameToLayer(name), number) << name;
        EXPECT_EQ(Layers::LayerToName(number), name);
    }
    EXPECT_NE(Layers::Resource, Layers::NoCol);
    LogCapture log;
    // An unknown name is logged and falls back to Default, while a number without a name gives an
    // empty string.
    EXPECT_EQ(Layers::NameToLayer("Water"), Layers::Default);
    EXPECT_TRUE(log.Contains("Water"));
    EXPECT_EQ(Layers::LayerToName(31), "");
}

}  // namespace
