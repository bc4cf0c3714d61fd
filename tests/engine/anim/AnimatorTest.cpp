/*
 * Plays small clips, written as json, on a hand-built node hierarchy and checks the resulting
 * transforms, tint, clip time and events. The fixture builds the walker while it is hidden, reads
 * the clips and then shows it, which starts the initial clip. Time passes only when a test calls
 * AnimationSystem's Pose, usually through Run in steps of 0.05 s, so results are repeatable.
 * Events come back through a receiver on the animator's own node. The AnimatorData tests build
 * their own animators to check how faulty clip data is reported and what copies share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tintable.h"

using namespace engine;

namespace {

// A walker: the animator's node with a body and an arm, clips for walking (looping), backing off
// (non-looping, then walking) and a fade, and a receiver of the clip events.
constexpr const char* kWalker = R"({
  "speed": 1, "initial": "idle",
  "clips": {
    "idle": { "length": 1, "loop": true,
              "tracks": [ { "path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]] } ],
              "events": [ { "time": 0, "name": "idleStart" }, { "time": 0.5, "name": "idleHalf" } ] },
    "move": { "length": 0.5, "loop": true,
              "tracks": [ { "path": "Body/ArmL", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 90, 0, 0]] } ] },
    "retreat": { "length": 1, "next": "move",
                 "tracks": [ { "path": "", "property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]] } ],
                 "events": [ { "time": 1, "name": "retreatEnd" } ] },
    "fade": { "length": 2,
              "tracks": [ { "path": "Body", "property": "opacity", "keys": [[0, 1], [2, 0]] } ] }
  },
  "triggers": { "move": "move", "retreat": "retreat", "fade": "fade" }
})";

// Records event names in the order they arrive. With switchOn set it also changes the clip from
// inside the callback, while the animator is still busy with the old clip's events.
struct Receiver : ComponentOf<Receiver>, AnimationEventReceiver {
    std::vector<std::string> heard;
    Animator* switchOn = nullptr;  // when set, the first event starts "fade"
    void OnAnimationEvent(const std::string& name) override {
        heard.push_back(name);
        if (switchOn) {
            switchOn->Play("fade");
            switchOn = nullptr;
        }
    }
};

// Gives opacity tracks a colour to write to; the fade shows up in its alpha.
struct Tint : ComponentOf<Tint>, Tintable {
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

// The nodes and components belong to the scene, and the raw pointers are only shortcuts. A test
// that destroys a node must replace its pointer, as the hierarchy test does with body.
struct AnimatorFixture : testing::Test {
    Scene scene;
    Node* walker = nullptr;
    Node* body = nullptr;
    Node* arm = nullptr;
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;

    void SetUp() override {
        walker = scene.CreateNode("Walker");
        walker->SetActive(false);  // built first, created on show, as a template copy is
        body = walker->CreateChild("Body");
        // The rest height of 0.5 differs from the idle clip's start at 0, and the arm's 10 degrees
        // below differ from the move clip's z of 0. This lets the tests tell a rest pose from an
        // animated one.
        body->SetLocalPosition({0, 0.5f, 0});
        body->AddComponent<Tint>();
        arm = body->CreateChild("ArmL");
        arm->SetLocalEulerAngles({0, 0, 10});
        animator = walker->AddComponent<Animator>();
        animator->ReadFields(nlohmann::json::parse(kWalker));
        receiver = walker->AddComponent<Receiver>();
        walker->SetActive(true);
    }
    void Run(float seconds, float step = 0.05f) {
        // Rounds to the nearest whole frame, since 2.05 / 0.05 in floats may land just under 41
        // and a plain cast would drop a frame.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) AnimationSystem::Instance().Pose(scene, step);
    }
};

TEST_F(AnimatorFixture, InterpolatesKeysAndLoops) {
    // The advances add up: clip times 0.25, 0.75 and then 1.25, which wraps to 0.25 in the
    // one-second loop. Idle height equals clip time.
    const std::vector<std::pair<float, float>> samples = {{0.25f, 0.25f}, {0.5f, 0.75f}, {0.5f, 0.25f}};
    for (const auto& [advance, height] : samples) {
        Run(advance);
        EXPECT_NEAR(body->LocalPosition().y, height, 1e-4f) << "at clip time " << animator->CurrentTime();
    }
}

TEST_F(AnimatorFixture, FindsItsNodesAgainAfterTheHierarchyBelowChanges) {
    struct Case {
        const char* what;
        std::function<Node*()> change;  // returns the node now first at "Body"
    };
    // The lambdas capture by reference, so each works on the body left by the case before it. All
    // three run in one scene without a reset.
    const Case cases[] = {
        {"destroyed and made again", [&] {
             // The flush completes the removal before the new node is made, so that only one Body
             // remains.
             Scene::Destroy(body);
             scene.FlushDestroyed();
             return walker->CreateChild("Body");
         }},
        {"renamed", [&] {
             Node* other = walker->CreateChild("Torso");
             body->SetName("Old");
             other->SetName("Body");
             return other;
         }},
        {"a namesake moved before it", [&] {
             Node* other = walker->CreateChild("Body");
             // With two nodes of the same name, the first among the siblings is the one the path
             // must find.
             other->SetSiblingIndex(0);
             return other;
         }},
    };
    for (const Case& c : cases) {
        Run(0.25f);  // found the body of before
        body = c.change();
        Run(0.25f);
        // The clock runs on across the cases, so the height is compared with the current clip time
        // and not with a fixed number.
        EXPECT_NEAR(body->LocalPosition().y, animator->CurrentTime(), 1e-4f) << c.what;  // idle: y = t
    }
}

TEST_F(AnimatorFixture, TriggersSwitchClipsAndALoopingClipCarriesOn) {
    animator->SetTrigger("move");
    EXPECT_EQ(animator->CurrentClip(), "move");
    Run(0.3f);
    // 0.3 s into a 0.5 s clip from 0 to 90 degrees is 90 x 0.6 = 54.
    EXPECT_NEAR(arm->LocalEulerAngles().x, 54, 0.1f);
    animator->SetTrigger("move");  // already walking: no restart
    EXPECT_NEAR(animator->CurrentTime(), 0.3f, 1e-4f);
}

TEST_F(AnimatorFixture, ANonLoopingClipHoldsItsEndThenPlaysItsNext) {
    animator->SetTrigger("retreat");
    Run(0.5f);
    EXPECT_NEAR(walker->LocalScale().x, 1.5f, 1e-4f);
    // This completes the one-second clip. The move clip that follows has no scale track, so the
    // final scale of 2 stays visible.
    Run(0.5f);
    EXPECT_EQ(animator->CurrentClip(), "move");
    EXPECT_NEAR(walker->LocalScale().x, 2, 1e-4f);  // the end pose was shown
    animator->SetTrigger("fade");
    // Three seconds run past the fade's two, so the alpha must stay at its last key.
    Run(3);
    EXPECT_EQ(animator->CurrentClip(), "fade");  // no next: it holds
    EXPECT_NEAR(body->GetComponent<Tint>()->color.a, 0, 1e-4f);
}

TEST_F(AnimatorFixture, EventsFireOncePerPassIncludingTheStartAndTheEnd) {
    struct Case {
        const char* trigger;
        float seconds;
        std::vector<std::string> heard;
    };
    // In 2.05 s the idle clip starts at 0, 1 and 2 and passes its half at 0.5 and 1.5, which makes
    // five events. Retreat is followed by move, which has no events, so its end is heard once.
    const Case cases[] = {
        {"", 0.1f, {"idleStart"}},
        {"", 2.05f, {"idleStart", "idleHalf", "idleStart", "idleHalf", "idleStart"}},
        {"retreat", 3, {"retreatEnd"}},
    };
    for (const Case& c : cases) {
        animator->ResetToInitial();
        if (*c.trigger) animator->SetTrigger(c.trigger);
        // Cleared after the reset and the trigger, so the expected idleStart has to come from the
        // first Pose. Retreat replaces idle before any time passes, so idleStart is not heard
        // there.
        receiver->heard.clear();
        Run(c.seconds);
        EXPECT_EQ(receiver->heard, c.heard) << c.trigger << " " << c.seconds;
    }
}

TEST_F(AnimatorFixture, ALongFrameFiresEveryEventItPasses) {
    // A single step of 2.25 s crosses two loop ends and must give the same events, in the same
    // order, as many small steps.
    AnimationSystem::Instance().Pose(scene, 2.25f);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"idleStart", "idleHalf", "idleStart", "idleHalf", "idleStart"}));
}

TEST_F(AnimatorFixture, AReceiverMaySwitchClipsFromAnEvent) {
    receiver->switchOn = animator;
    // The first step fires idleStart, which switches to fade. Fade lasts two seconds, so it is
    // still playing after one.
    Run(1);
    EXPECT_EQ(animator->CurrentClip(), "fade");
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"idleStart"});  // the idle clip's other events are gone
}

TEST_F(AnimatorFixture, SpeedScalesTime) {
    const std::pair<float, float> cases[] = {{2, 0.4f}, {0.5f, 0.1f}, {0, 0}};
    for (const auto& [speed, expected] : cases) {
        animator->ResetToInitial();
        // The speed is set after the reset, and time then advances by 0.2 s times the speed: 0.4,
        // 0.1 and 0. All stay below the clip's length, so no wrap hides an error.
        animator->SetSpeed(speed);
        Run(0.2f);
        EXPECT_NEAR(animator->CurrentTime(), expected, 1e-4f) << "speed " << speed;
    }
}

TEST_F(AnimatorFixture, ResetPutsEveryAnimatedNodeBackAndRestartsTheInitialClip) {
    // Each clip disturbs a different target: retreat the walker's scale, move the arm's rotation,
    // fade the body's alpha. The reset must restore them all, not only what the last clip touched.
    animator->SetTrigger("retreat");
    Run(0.5f);
    animator->SetTrigger("move");
    Run(0.2f);
    animator->SetTrigger("fade");
    Run(1);
    animator->ResetToInitial();
    EXPECT_EQ(animator->CurrentClip(), "idle");
    EXPECT_EQ(animator->CurrentTime(), 0);
    EXPECT_NEAR(walker->LocalScale().x, 1, 1e-5f);
    // The move clip writes whole rotations with z = 0, so 10 shows that the rest rotation has
    // returned.
    EXPECT_NEAR(arm->LocalEulerAngles().z, 10, 1e-3f);
    EXPECT_NEAR(body->GetComponent<Tint>()->color.a, 1, 1e-5f);
    EXPECT_NEAR(body->LocalPosition().y, 0, 1e-5f);  // posed at once at the idle clip's start
}

TEST_F(AnimatorFixture, AHiddenOrDisabledAnimatorStandsStill) {
    // Hiding the node and disabling the component are separate switches; either one alone must
    // stop the clock.
    walker->SetActive(false);
    Run(0.5f);
    EXPECT_EQ(animator->CurrentTime(), 0);
    walker->SetActive(true);
    animator->SetEnabled(false);
    Run(0.5f);
    EXPECT_EQ(animator->CurrentTime(), 0);
}

TEST_F(AnimatorFixture, UnknownNamesAreLoggedAndChangeNothing) {
    LogCapture log;
    animator->SetTrigger("fly");
    animator->SetTrigger("fly");
    animator->Play("swim");
    EXPECT_EQ(animator->CurrentClip(), "idle");
    // The trigger was set twice but is logged once, so a repeated unknown name does not flood the
    // log.
    EXPECT_EQ(log.Count("\"fly\""), 1);
    EXPECT_EQ(log.Count("\"swim\""), 1);
}

TEST(AnimatorData, BadClipsAreLoggedAndTheRestPlays) {
    Scene scene;
    Node* node = scene.CreateNode("Thing");
    node->SetActive(false);
    auto* animator = node->AddComponent<Animator>();
    // Opened before the fields are read, so it hears complaints from reading the clips as well as
    // those made when the node is shown.
    LogCapture log;
    animator->ReadFields(nlohmann::json::parse(R"({
      "initial": "spin",
      "clips": { "spin": { "loop": true, "tracks": [
          { "path": "Missing/Child", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]] },
          { "path": "", "property": "colour", "keys": [[0, 1]] },
          { "path": "", "property": "opacity", "keys": [[0, 1]] },
          { "path": "", "property": "position", "keys": [[1, 0, 2, 0], [0, 0, 0, 0]] } ] },
        "empty": { "loop": true } } })"));
    node->SetActive(true);
    EXPECT_TRUE(log.Contains("\"colour\""));
    EXPECT_TRUE(log.Contains("Missing/Child"));
    EXPECT_TRUE(log.Contains("\"empty\" has no length"));
    EXPECT_TRUE(log.Contains("nothing to fade"));
    // The position keys are written in reverse. Once sorted they run from 0 at time 0 to 2 at time
    // 1, so half a second gives a height of 1, despite the three faulty tracks beside it.
    AnimationSystem::Instance().Pose(scene, 0.5f);
    EXPECT_NEAR(node->LocalPosition().y, 1, 1e-5f);  // keys sorted by time; length from the last key
    animator->Play("empty");
    AnimationSystem::Instance().Pose(scene, 10);  // a clip of no length loops without hanging
}

// Pieces of the wrong type are noted for the template loader (which starts the animator over) and never throw.
TEST(AnimatorData, PiecesOfTheWrongTypeAreNotedForTheLoader) {
    const struct {
        const char* fields;
        const char* note;
    } cases[] = {
        {R"({ "speed": "fast" })", "\"speed\""},
        {R"({ "clips": { "a": { "tracks": [ { "property": "position", "keys": [[0, "1", 0, 0]] } ] } } })",
         "\"keys\""},
        {R"({ "clips": { "a": { "tracks": [ { "property": "opacity", "keys": [[0, 1, 2]] } ] } } })", "\"keys\""},
        {R"({ "clips": { "a": { "tracks": [ { "property": "position" } ] } } })", "\"keys\""},
        {R"({ "clips": { "a": { "length": 1, "events": [ { "time": 0 } ] } } })", "\"events\""},
        {R"({ "triggers": { "go": 3 } })", "\"triggers\""},
    };
    for (const auto& c : cases) {
        Animator animator;
        // Taking the note also clears it, so anything left from earlier cannot be mistaken for
        // this case's result.
        TakeWrongTypeNote();
        animator.ReadFields(nlohmann::json::parse(c.fields));
        EXPECT_TRUE(TakeWrongTypeNote().starts_with(c.note)) << c.fields;
    }
    // The counterpart: valid fields must leave no note.
    Animator walker;
    walker.ReadFields(nlohmann::json::parse(kWalker));
    EXPECT_EQ(TakeWrongTypeNote(), "");
}

TEST(AnimatorData, CopiesShareTheClipsButNotThePlayback) {
    Scene scene;
    Node* a = scene.CreateNode("A");
    a->SetActive(false);
    a->CreateChild("Body");
    a->CreateChild("Body/ArmL");
    auto* first = a->AddComponent<Animator>();
    first->ReadFields(nlohmann::json::parse(kWalker));
    // Cloned after the clips are read and while the original is still hidden, so both start their
    // initial clip separately when shown.
    Node* b = scene.AddRoot(a->Clone());
    a->SetActive(true);
    b->SetActive(true);
    // Only the first animator is triggered; the copy must stay on idle although both play the same
    // clips.
    first->SetTrigger("move");
    EXPECT_EQ(b->GetComponent<Animator>()->CurrentClip(), "idle");
}

}  // namespace
