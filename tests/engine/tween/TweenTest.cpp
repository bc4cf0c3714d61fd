/*
 * Steps the tween manager by hand with chosen frame times and checks the values it writes, the
 * callbacks it fires and the handles it leaves behind. Frame sets the global clock and passes both
 * time steps to the one shared manager, so tweens and clock settings could leak from one test into
 * the next; the fixture's teardown and the tests themselves undo them. A tween reads its start
 * value when it begins, not when it is made, so the order of setting a node and running a frame
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tintable.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

TweenManager& Tweens() { return TweenManager::Instance(); }

// The clock goes first, because BeginFrame works out the scaled and unscaled steps that Advance is
// given.
void Frame(float dt) {
    Time::BeginFrame(dt);
    Tweens().Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The smallest component that Tint and Fade can act on: they reach the colour through Tintable,
// and the tests read the field directly.
struct Swatch : ComponentOf<Swatch>, Tintable {
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

using Journal = std::vector<std::string>;

class TweenTest : public ::testing::Test {
protected:
    // Runs while the scene member is still alive. The node is null when a test has destroyed it,
    // and its tweens are then gone already.
    void TearDown() override {
        if (node) Tweens().Kill(node);
        Frame(0);  // recycles what the test left
    }
    Scene scene;
    // Declared after the scene on purpose: members are initialised in order, and this one needs
    // the scene.
    Node* node = scene.CreateNode("target");
};

}  // namespace

TEST(Ease, EndsAreExactAndMidpointsHaveTheirShape) {
    const Ease all[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine,  Ease::InOutSine,
                        Ease::InBack,  Ease::OutBack,  Ease::InOutBack};
    for (const Ease e : all) {
        // Both ends are compared exactly, since a finished tween must land on its target without a
        // rounding error.
        EXPECT_EQ(EaseValue(e, 0), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 2), 1.0f) << "clamped";
    }
    struct Case {
        Ease ease;
        float at, value;
    };
    // The values follow from the curves. Ease-out quadratic at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
    // InOutQuad at 0.25 is 2 * 0.0625 = 0.125. OutSine at a third is the sine of 30 degrees, 0.5.
    const Case cases[] = {
        {kDefaultEase, 0.5f, 0.75f},  // the default is ease-out quadratic
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f},  {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.at), c.value, 1e-5f) << static_cast<int>(c.ease);
}

TEST_F(TweenTest, DefaultEasingIsEaseOutQuadAndTheEndIsExact) {
    node->SetLocalPosition({0, 0, 0});
    Tweens().LocalMove(node, {1, 0, -2}, 1.0f);
    Frame(0.5f);
    // Half the time covers 0.75 of the way, so z reaches 0.75 * -2 = -1.5.
    ExpectNear(node->LocalPosition(), {0.75f, 0, -1.5f});
    // The total is now 1.1 s for a tween of 1 s; the excess must not carry the node past its
    // target.
    Frame(0.6f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{1, 0, -2}));
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteJumpsToTheEndAndCallsBack) {
    enum class Stop { Kill, KillCompleting, Complete };
    struct Case {
        Stop stop;
        bool calledBack;
        float x;
    };
    // A plain Kill leaves x at 0.75, the eased value at half time, and stays silent. The other two
    // jump to 1 and call back once.
    const Case cases[] = {{Stop::Kill, false, 0.75f}, {Stop::KillCompleting, true, 1}, {Stop::Complete, true, 1}};
    for (const Case& c : cases) {
        node->SetLocalPosition({0, 0, 0});
        int calls = 0;
        const Tween t = Tweens().LocalMove(node, {1, 0, 0}, 1.0f).OnComplete([&calls] { ++calls; });
        Frame(0.5f);
        switch (c.stop) {
            case Stop::Kill: t.Kill(); break;
            case Stop::KillCompleting: t.Kill(true); break;
            case Stop::Complete: t.Complete(); break;
        }
        EXPECT_FALSE(t.IsActive());
        // This frame would move a tween that was still running, and it lets the ended one be
        // recycled.
        Frame(1.0f);
        EXPECT_EQ(calls, c.calledBack ? 1 : 0) << static_cast<int>(c.stop);
        EXPECT_NEAR(node->LocalPosition().x, c.x, 1e-5f) << static_cast<int>(c.stop);
        // The handle of an ended tween stays harmless, also once its slot serves another tween.
        const Tween next = Tweens().LocalMove(node, {5, 0, 0}, 1.0f);
        t.Kill();
        t.Complete();
        // Were this stale handle to reach the new tween, it would lose its life to the Kill above
        // or gain a callback here; the checks below rule out both.
        t.OnComplete([&calls] { ++calls; });
        EXPECT_TRUE(next.IsActive());
        next.Kill();
        EXPECT_EQ(calls, c.calledBack ? 1 : 0);
    }
}

TEST_F(TweenTest, SequencePlacesItsPartsInTimeAndCallsBackInOrder) {
    Journal journal;
    // Makes a callback that holds its own copy of the text but writes to the shared journal by
    // reference.
    auto note = [&journal](std::string s) { return [&journal, s] { journal.push_back(s); }; };
    Node* other = scene.CreateNode("other");
    node->SetLocalScale({0, 0, 0});
    const Tween seq = Tweens().Sequence();
    // Growing runs from 0 to 1 s, and the joined move starts with it and ends at 0.5 s. The
    // interval lasts to 1.5 s, where the callback fires and shrinking begins. InsertCallback takes
    // an absolute time and leaves the end of the sequence alone.
    seq.Append(Tweens().LocalScale(node, {2, 2, 2}, 1.0f).SetEase(Ease::Linear).OnComplete(note("grown")))
        .Join(Tweens().LocalMove(other, {1, 0, 0}, 0.5f).OnComplete(note("moved")))
        .AppendInterval(0.5f)
        .AppendCallback(note("callback"))
        .Append(Tweens().LocalScale(node, {1, 1, 1}, 0.5f).SetEase(Ease::Linear).OnComplete(note("shrunk")))
        .InsertCallback(0.25f, note("inserted"))
        .OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);

    std::vector<Journal> perFrame;
    // Nine steps make 2.25 s, one more than the sequence needs, to show that nothing fires after
    // its end.
    for (int i = 0; i < 9; ++i) {
        journal.clear();
        Frame(0.25f);
        perFrame.push_back(journal);
        if (i == 5) ExpectNear(node->LocalScale(), {2, 2, 2});  // 1.5 s: the interval holds the scale
        if (i == 6) ExpectNear(node->LocalScale(), {1.5f, 1.5f, 1.5f});  // the last tween starts from 2
    }
    // Entry i holds what fired in the step that ends at (i + 1) * 0.25 s, so "grown" at 1 s is
    // entry 3. In entry 7 the last part calls back before the sequence does.
    const std::vector<Journal> expected = {
        {"inserted"}, {"moved"}, {}, {"grown"}, {}, {"callback"}, {}, {"shrunk", "sequence"}, {}};
    EXPECT_EQ(perFrame, expected);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsEveryPartToItsEndInOrder) {
    Journal journal;
    const Tween seq = Tweens().Sequence();
    seq.Append(Tweens().LocalScale(node, {1.2f, 1.2f, 1.2f}, 0.2f).OnComplete([&] { journal.push_back("a"); }))
        .AppendCallback([&] { journal.push_back("b"); })
        .Append(Tweens().LocalScale(node, {1, 1, 1}, 0.2f).OnComplete([&] { journal.push_back("c"); }))
        .OnComplete([&] { journal.push_back("end"); });
    Frame(0.1f);
    // Only half of the first part has played, so Complete has to run the rest: "a" and "b" fire,
    // and the last part brings the scale back to 1.
    seq.Complete();
    EXPECT_EQ(journal, (Journal{"a", "b", "c", "end"}));
    EXPECT_EQ(node->LocalScale(), Vec3::One());

    LogCapture log;  // a part belongs to its sequence: controlling it alone is refused
    const Tween seq2 = Tweens().Sequence();
    const Tween part = Tweens().LocalMove(node, {1, 1, 1}, 1.0f);
    seq2.Append(part);
    // Refused with a log message, and the part stays active until its sequence is killed below.
    part.Kill();
    EXPECT_TRUE(log.Contains("kill the sequence instead"));
    EXPECT_TRUE(part.IsActive());
    seq2.Kill();
    EXPECT_FALSE(part.IsActive());
}

TEST_F(TweenTest, PathStartsAtTheNodeAndEndsOnTheLastPoint) {
    // Even points on a line: constant speed puts the node halfway at half time.
    node->SetPosition({0, 0, 0});
    // The node's own position is the start, so the segments are 1, 1 and 2 long. Half of the
    // length 4 is x = 2, whereas equal time for each segment would give 1.5.
    const Vec3 line[] = {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    Tweens().Path(node, line, 1.0f).SetEase(Ease::Linear);
    // A step of zero begins the tween without moving the node.
    Frame(0);
    ExpectNear(node->Position(), {0, 0, 0});
    Frame(0.5f);
    ExpectNear(node->Position(), {2, 0, 0}, 0.02f);
    Frame(0.5f);
    EXPECT_EQ(node->Position(), (Vec3{4, 0, 0}));

    // A bent path passes through its middle point and stops exactly on the last one.
    Node* child = node->CreateChild("child");
    child->SetLocalPosition({0, 1, 0});
    const Vec3 bend[] = {{1, 2, 0}, {2, 1, 0}};
    Tweens().Path(child, bend, 1.0f, PathSpace::Local).SetEase(Ease::InOutQuad);
    // No frame needs to hit the middle point exactly, so the smallest distance over 100 small
    // steps is taken.
    float closest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        Frame(0.01f);
        closest = std::min(closest, Vec3::Distance(child->LocalPosition(), {1, 2, 0}));
    }
    EXPECT_LT(closest, 0.02f);
    EXPECT_EQ(child->LocalPosition(), (Vec3{2, 1, 0}));
    // The parent stopped at x = 4, so the local end point (2, 1, 0) lies at (6, 1, 0) in the
    // world.
    ExpectNear(child->Position(), {6, 1, 0});
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
    Node* child = node->CreateChild("child");
    Node* bystander = scene.CreateNode("bystander");
    int calls = 0;
    const Tween own = Tweens().Move(node, {5, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    const Tween ofChild = Tweens().LocalScale(child, {2, 2, 2}, 1.0f).OnComplete([&] { ++calls; });
    const Tween seq = Tweens().Sequence();
    // The child's part comes second and has not begun when the child dies, yet the whole sequence
    // has to go with it.
    seq.Append(Tweens().LocalMove(bystander, {1, 0, 0}, 0.5f)).Append(Tweens().LocalMove(child, {1, 0, 0}, 0.5f));
    seq.OnComplete([&] { ++calls; });
    const Tween survivor = Tweens().LocalMove(bystander, {0, 3, 0}, 1.0f).OnComplete([&] { ++calls; });
    Frame(0.25f);

    Scene::Destroy(node);
    // Destroy alone is not enough here: the flush carries out the destruction, so the frames below
    // run with the nodes gone.
    scene.FlushDestroyed();
    // Keeps the teardown from using a pointer to the destroyed node.
    node = nullptr;
    // With the earlier 0.25 s this makes 1.25 s, enough for the survivor's single second.
    for (int i = 0; i < 4; ++i) Frame(0.25f);  // AddressSanitizer would object to any touch of the nodes
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(ofChild.IsActive());
    EXPECT_FALSE(seq.IsActive()) << "a sequence with one dead target goes as a whole";
    EXPECT_EQ(calls, 1) << "only the bystander's own tween called back";
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(bystander->LocalPosition().y, 3.0f);
}

TEST_F(TweenTest, UnscaledClockRunsWhileTheGameClockIsPaused) {
    Node* other = scene.CreateNode("other");
    Tweens().LocalMove(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetClock(TweenClock::Unscaled);
    Tweens().LocalMove(other, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // With a scale of 0 the game step is 0 while the unscaled step stays at 0.5 s.
    Time::timeScale = 0;
    Frame(0.5f);
    // The scale is global, so it is restored before the checks and does not reach the next test.
    Time::timeScale = 1;
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, DelayedTweenStartsFromTheValueItFindsWhenTheDelayEnds) {
    Tweens().LocalMove(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(0.25f);
    EXPECT_EQ(node->LocalPosition(), Vec3::Zero());
    node->SetLocalPosition({-1, 0, 0});  // moved by someone else while the tween waits
    // The delay ends here and the tween takes -1 as its start. Half of the way from -1 to 1 is 0;
    // a start taken at creation would give 0.5.
    Frame(0.25f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.0f);
}

// The callback adds a tween while the manager is still advancing, so its storage has to allow
// growth in the middle of a step.
TEST_F(TweenTest, CallbackMayChainANewTweenThatStartsNextFrame) {
    int frames = 0;
    Tweens().LocalMove(node, {1, 0, 0}, 0.5f).OnComplete([this] {
        Tweens().LocalMove(node, {1, 2, 0}, 0.5f).SetEase(Ease::Linear);
    });
    // Two frames finish the first move, and its callback makes the second. The third frame plays
    // 0.25 s of 0.5 s, which takes y from 0 to 1.
    for (; frames < 3; ++frames) Frame(0.25f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{1, 1, 0})) << "second tween: one frame of two";
    EXPECT_EQ(Tweens().ActiveCount(), 1);
}

TEST_F(TweenTest, RotationColourOpacityAndFloats) {
    // Rotation goes the shortest way: 270 degrees is reached through -45 (315) degrees.
    Tweens().LocalRotate(node, Vec3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    // The short way to 270 is -90 degrees. Half of it is -45, which reads as 315; the long way
    // would give 135.
    EXPECT_NEAR(node->LocalEulerAngles().y, 315.0f, 0.01f);

    Swatch* swatch = node->AddComponent<Swatch>();
    Tweens().Tint(node, {0, 0, 1, 1}, 1.0f).SetEase(Ease::Linear);
    // The delay lets the fade begin when the tint ends. At 1.5 s the tint is complete and the fade
    // is halfway, hence an alpha of 0.5.
    Tweens().Fade(node, 0, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(swatch->color.r, 0.5f);
    Frame(1.0f);
    EXPECT_EQ(swatch->color, (Color{0, 0, 1, 0.5f}));

    float fill = 0;
    Node* link = scene.CreateNode("link");
    // The getter supplies the start value and the setter takes each new one. The link moves
    // nothing; it only ties the tween's life to a node. With the default easing, half time gives
    // 0.75.
    const Tween f = Tweens().Float([&fill] { return fill; }, [&fill](float v) { fill = v; }, 1, 1.0f, link);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(fill, 0.75f);
    Scene::Destroy(link);
    scene.FlushDestroyed();
    EXPECT_FALSE(f.IsActive()) << "a float tween dies with its link";
}

TEST_F(TweenTest, SteadyStateAdvanceAllocatesNothing) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 10; ++i) nodes.push_back(scene.CreateNode("n" + std::to_string(i)));
    const Vec3 path[] = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    int done = 0;
    for (Node* n : nodes) {
        Tweens().Move(n, {1, 2, 3}, 0.5f).OnComplete([&done] { ++done; });
        Tweens().Path(n->CreateChild("p"), path, 2.0f);
        const Tween seq = Tweens().Sequence();
        seq.Append(Tweens().LocalScale(n, {2, 2, 2}, 0.2f))
            .AppendInterval(0.2f)
            .Append(Tweens().LocalScale(n, {1, 1, 1}, 0.2f));
    }
    // Making and starting tweens may allocate, so this frame runs before the count is taken.
    Frame(0.1f);  // every tween has begun
    const std::size_t before = testalloc::Count();
    // Time goes from 0.1 s to 1.1 s: the moves end at 0.5 s and the sequences at 0.6 s, while the
    // paths of 2 s keep running. Playing, ending and recycling are thus all measured.
    for (int i = 0; i < 10; ++i) Frame(0.1f);  // moves and sequences end and are recycled meanwhile
    EXPECT_EQ(testalloc::Count(), before);
    EXPECT_EQ(done, 10);
}
