/*
 * Drives the delay, tween, number and screen helpers of ToolMgr and checks their results against
 * worked values. Timed helpers run as routines that move only when the fixture's FrameDriver steps
 * the active scene, so those tests count frames instead of waiting for real time. The maths and
 * screen helpers need no scene and are called directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/FrameDriver.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/routine/CoDelegator.h"
#include "framework/tools/ToolMgr.h"

using engine::Vec3;

namespace {

ToolMgr& Tools() { return ToolMgr::Instance(); }

// A scene stepped by the frame driver, so delays and tweens run in the frame's own order.
class Frames : public ::testing::Test {
protected:
    Frames() { engine::Scene::SetActive(&scene); }
    ~Frames() override { engine::Scene::SetActive(nullptr); }  // the scene's end stops the delays
    void Frame(float dt) { driver.StepFrame(dt); }
    // Frames of dt until `done` holds (at most 1000); how many it took.
    template <class Pred>
    int FramesUntil(float dt, Pred done) {
        int n = 0;
        // The condition is tested before the first frame, so one that already holds gives 0. The
        // cap turns a condition that never holds into a wrong count instead of an endless loop.
        while (!done() && n < 1000) {
            Frame(dt);
            ++n;
        }
        return n;
    }
    engine::Scene scene;
    engine::FrameDriver driver{scene};
};

}  // namespace

TEST_F(Frames, DelayCallBackCallsBackOnceItsGameTimeHasPassed) {
    int calls = 0;
    Tools().DelayCallBack([&calls] { ++calls; }, 0.5f);
    // Five frames of 0.1 s add up to the 0.5 s delay; the extra frame afterwards shows that the
    // callback is not repeated.
    EXPECT_EQ(FramesUntil(0.1f, [&] { return calls > 0; }), 5);
    Frame(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Frames, DelayCallBackWithoutCallbackWaitsAndDoesNothing) {
    auto& scheduler = engine::RoutineScheduler::Instance();
    Tools().DelayCallBack(nullptr, 0.3f);
    // A routine is started even for a null callback, and it leaves the scheduler after 0.3 s, that
    // is three frames of 0.1 s.
    EXPECT_EQ(scheduler.RunningCount(), 1);
    EXPECT_EQ(FramesUntil(0.1f, [&] { return scheduler.RunningCount() == 0; }), 3);
}

TEST_F(Frames, CoDelayCallBackWaitsOnItsFirstAdvanceAndCallsBackOnTheNext) {
    struct Case {
        float delay, dt;
        int frames;
    };
    // A delay of 0 still costs one frame, because the routine has to be advanced a second time to
    // get past its wait. The others take delay / dt frames: 0.5 / 0.25 = 2 and 1 / (1/60) = 60.
    for (const Case& c : {Case{0, 0.1f, 1}, Case{0.5f, 0.25f, 2}, Case{1.0f, 1.0f / 60, 60}}) {
        int calls = 0;
        engine::Routine r = Tools().CoDelayCallBack([&calls] { ++calls; }, c.delay);
        Frame(c.dt);
        EXPECT_EQ(calls, 0) << "built, not started";
        CoDelegator::Instance().StartRoutine(r);
        EXPECT_EQ(calls, 0) << "the first advance only begins the wait";
        EXPECT_EQ(FramesUntil(c.dt, [&] { return calls > 0; }), c.frames) << c.delay;
    }
}

TEST_F(Frames, CoDelegatorStopsItsRoutinesByNameHandleAndWithItsNode) {
    int a = 0, b = 0, c = 0;
    auto& host = CoDelegator::Instance();
    // The three routines share one delay but are stopped in different ways: the first by name, the
    // second by its handle, the third only through the destruction of the host's node.
    host.StartRoutine(Tools().CoDelayCallBack([&a] { ++a; }, 0.2f).Named("a"));
    const engine::RoutineHandle hb = host.StartRoutine(Tools().CoDelayCallBack([&b] { ++b; }, 0.2f));
    host.StartRoutine(Tools().CoDelayCallBack([&c] { ++c; }, 0.2f));
    host.StopRoutine("a");
    host.StopRoutine(hb);
    engine::Scene::Destroy(host.GetNode());
    // Five frames make 0.5 s, well past the 0.2 s delays, so a routine that had survived would
    // have raised its counter by now.
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(), 0);
}

TEST(ToolMgrMaths, LerpTruncatesTheProductTowardZero) {
    struct Case {
        std::int64_t a, b;
        float t;
        std::int64_t expected;
    };
    // The scaled distance is truncated before it is added to a: from 20 to 10 at 0.55 it is -5.5,
    // cut to -5, giving 15. A t below 0 gives a and a t above 1 gives b. In the last row the
    // distance 4294967295 becomes 4294967296 as a float, and half of that cancels INT_MIN exactly,
    // hence 0.
    const Case cases[] = {
        {10, 20, 0.55f, 15},
        {20, 10, 0.55f, 15},
        {0, -10, 0.55f, -5},                       // toward zero, not down
        {0, 100, 0.29f, 29},                       // a float product: 28.99999... would truncate to 28
        {10, 20, 0, 10},        {10, 20, -3, 10},  {10, 20, 1, 20}, {10, 20, 7, 20},
        {INT_MIN, INT_MAX, 0.5f, 0},               // the distance does not overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools().Lerp(static_cast<int>(c.a), static_cast<int>(c.b), c.t), c.expected)
            << c.a << ".." << c.b << " at " << c.t;
        EXPECT_EQ(Tools().Lerp(c.a, c.b, c.t), c.expected) << "64-bit " << c.a << ".." << c.b;
    }
    // Both the end point and the result lie beyond 32 bits, so this fails if the 64-bit overload
    // narrows anything to int.
    EXPECT_EQ(Tools().Lerp(std::int64_t{0}, std::int64_t{1} << 40, 0.5f), std::int64_t{1} << 39);
}

TEST(ToolMgrMaths, RandomRangesKeepTheirBounds) {
    engine::Random::Seed(7);
    std::set<int> withMax, withoutMax;
    std::set<bool> coins;
    // Comparing whole sets checks two things at once: no value falls outside the bounds, and 300
    // draws reach every value inside them. The fixed seed keeps the draws repeatable.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(Tools().RangeWithMax(1, 1), 1);
        withMax.insert(Tools().RangeWithMax(0, 2));
        withoutMax.insert(Tools().Range(0, 2));
        coins.insert(Tools().RangeTrueOrFalse());
    }
    EXPECT_EQ(withMax, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(withoutMax, (std::set<int>{0, 1}));
    EXPECT_EQ(coins.size(), 2u);
    // An inclusive maximum of INT_MAX cannot be made exclusive by adding 1 in int, since that
    // would overflow.
    EXPECT_EQ(Tools().RangeWithMax(INT_MAX, INT_MAX), INT_MAX);
}

TEST(ToolMgrMaths, GetRotPosTurnsInTheChosenPlaneAndKeepsTheCentresOtherCoordinate) {
    struct Case {
        Vec3 pos, center;
        float angle;
        bool yAxis;
        Vec3 expected;
    };
    // With d the offset from the centre, the new x is center.x + dx*cos - d2*sin and the second
    // coordinate is its centre value + dx*sin + d2*cos, where d2 is dz or dy depending on the
    // plane. In the fourth row dx = 0 and dy = 1, so 90 degrees gives x = -1 and y = 1 + 0.
    const Case cases[] = {
        {{1, 9, 0}, {0, 5, 0}, 90, true, {0, 5, 1}},     // ground plane; y from the centre
        {{3, 0, 2}, {1, 0, 2}, 180, true, {-1, 0, 2}},
        {{1, 0, 7}, {0, 0, 3}, 90, false, {0, 1, 3}},    // vertical plane; z from the centre
        {{0, 2, 0}, {0, 1, 0}, 90, false, {-1, 1, 0}},
        {{2, 0, 0}, {0, 0, 0}, 0, false, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 r = Tools().GetRotPos(c.pos, c.center, c.angle, c.yAxis);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-5f);
    }
}

TEST(ToolMgrScreen, WindowScaleYIsTheScreenHeightInReferenceUnits) {
    engine::Screen::width = 1080;
    engine::Screen::height = 2340;
    // The height is scaled to a width of 750: 2340 * 750 / 1080 = 1625.
    EXPECT_FLOAT_EQ(ToolMgr::curWindowScaleY(), 1625.0f);
    engine::Screen::width = 750;
    // The first result is kept for the rest of the process, so the new width has no effect. For
    // the same reason, the first call must happen with the screen size set above.
    EXPECT_FLOAT_EQ(ToolMgr::curWindowScaleY(), 1625.0f) << "computed once";
}

TEST_F(Frames, ActiveAnimPopsOverAndUnderAndEndsAtOneThenCallsBack) {
    engine::Node* node = scene.CreateNode("hole");
    node->SetLocalScale({3, 3, 3});
    int calls = 0;
    // The duration is that of one stage, not of the whole animation: 0 to 1.2, then to 0.8, then
    // to 1, each in 0.2 s. The callback therefore comes at 0.6 s, and the starting scale of 3 is
    // dropped at once.
    Tools().ActiveAnim(node, 0.2f, [&calls] { ++calls; });
    EXPECT_EQ(node->LocalScale(), Vec3::Zero());
    Frame(0.2f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.2f);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.8f);
    Frame(0.1f);
    EXPECT_EQ(calls, 0);
    Frame(0.1f);
    EXPECT_EQ(node->LocalScale(), Vec3::One());
    EXPECT_EQ(calls, 1);
    Frame(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Frames, LocalActiveAnimPulsesAroundTheStartScale) {
    engine::Node* node = scene.CreateNode("tentacle");
    node->SetLocalScale({2, 2, 2});
    bool done = false;
    // Here the stages are relative to the given scale: 2 * 1.25 = 2.5 at the peak, 2 * 0.8 = 1.6
    // at the dip, then back to 2, with 0.1 s for each.
    Tools().LocalActiveAnim(node, {2, 2, 2}, 0.1f, [&done] { done = true; }, 1.25f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(node->LocalScale().y, 2.5f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(node->LocalScale().y, 1.6f);
    Frame(0.1f);
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(done);
}

TEST(ToolMgrAnim, MissingTargetStillCallsBack) {
    int calls = 0;
    Tools().ActiveAnim(nullptr, 0.2f, [&calls] { ++calls; });
    Tools().LocalActiveAnim(nullptr, Vec3::One(), 0.2f, [&calls] { ++calls; }, 1.5f);
    // Both callbacks have run before the calls return, as no frame is stepped here. Code that
    // waits for an animation is therefore not left hanging when its node is gone.
    EXPECT_EQ(calls, 2);
}
