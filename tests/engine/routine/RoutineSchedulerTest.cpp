#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AllocationCount.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

using namespace engine;

namespace {

RoutineScheduler& Scheduler() { return RoutineScheduler::Instance(); }

// One frame as the frame driver runs it, as far as routines are concerned.
void Frame(float dt = 1.0f / 60) {
    Time::BeginFrame(dt);
    Scheduler().ResumeAll();
}

using Journal = std::vector<std::string>;

Routine Steps(Journal& journal, std::string label, int steps) {
    for (int i = 0; i < steps; ++i) {
        journal.push_back(label + std::to_string(i));
        co_await WaitFrame{};
    }
    journal.push_back(label + ".end");
}

Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitFrame{};
    }
}

// Sets its flag when the routine's frame is destroyed, which is how we see a stopped routine let go.
struct Released {
    bool* flag;
    ~Released() { *flag = true; }
};

Routine TickerWithGuard(int& ticks, bool& released) {
    const Released guard{&released};
    for (;;) {
        ++ticks;
        co_await WaitFrame{};
    }
}

// Routines of a test point into its locals: none may outlive it, even when all tests share a process.
class RoutineScheduling : public ::testing::Test {
protected:
    void TearDown() override { Scheduler().StopAll(nullptr); }
};

}  // namespace

TEST_F(RoutineScheduling, RunsFirstSegmentAtStartThenOneSegmentPerFrame) {
    Journal journal;
    const RoutineHandle h = Scheduler().Start(Steps(journal, "a", 2));
    EXPECT_EQ(journal, (Journal{"a0"}));
    EXPECT_TRUE(Scheduler().IsRunning(h));

    Scheduler().ResumeAll();  // same frame again: a wait is never over in the frame it began
    EXPECT_EQ(journal, (Journal{"a0"}));

    Frame();
    EXPECT_EQ(journal, (Journal{"a0", "a1"}));
    Frame();
    EXPECT_EQ(journal, (Journal{"a0", "a1", "a.end"}));
    EXPECT_FALSE(Scheduler().IsRunning(h));
    EXPECT_EQ(Scheduler().RunningCount(), 0);
}

TEST_F(RoutineScheduling, WaitSecondsSumsGameTimeOfLaterFrames) {
    struct Case {
        float seconds;
        float dt;
        int frames;  // frame on which the routine goes on
    };
    const Case cases[] = {
        {0.3f, 0.1f, 3},          // float deltas sum just short of 0.3f
        {0.25f, 0.1f, 3},         // overshoot: the first frame past the mark
        {0.0f, 0.1f, 1},          // no wait still waits for the next frame
        {1.0f, 1.0f / 60, 60},
        {2.0f, 0.5f, 4},
    };
    for (const Case& c : cases) {
        bool done = false;
        auto wait = [](float s, bool& d) -> Routine {
            co_await WaitSeconds{s};
            d = true;
        };
        Scheduler().Start(wait(c.seconds, done));
        int frames = 0;
        while (!done && frames < 1000) {
            Frame(c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.seconds << " s in steps of " << c.dt;
    }
}

TEST_F(RoutineScheduling, WaitSecondsIgnoresTheFrameItStartedInAndFollowsTimeScale) {
    bool done = false;
    auto wait = [](bool& d) -> Routine {
        co_await WaitSeconds{0.5f};
        d = true;
    };
    Time::BeginFrame(0.4f);  // started from a component update: this frame's 0.4 s is already past
    Scheduler().Start(wait(done));
    Scheduler().ResumeAll();
    Frame(0.4f);
    EXPECT_FALSE(done);

    Time::timeScale = 0;  // paused game clock: wall time goes by, game time does not
    for (int i = 0; i < 10; ++i) Frame(0.4f);
    EXPECT_FALSE(done);
    Time::timeScale = 1;
    Frame(0.1f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineScheduling, AwaitingAnotherRoutineRunsItInPlaceAndGoesOnWhenItEnds) {
    Journal journal;
    auto parent = [](Journal& j) -> Routine {
        j.push_back("p.begin");
        co_await Steps(j, "c", 2);
        j.push_back("p.after");
        co_await WaitFrame{};
        j.push_back("p.end");
    };
    const RoutineHandle h = Scheduler().Start(parent(journal));
    EXPECT_EQ(journal, (Journal{"p.begin", "c0"}));
    Frame();
    Frame();  // the child ends and the parent goes on in the same resume
    EXPECT_EQ(journal, (Journal{"p.begin", "c0", "c1", "c.end", "p.after"}));
    Frame();
    EXPECT_EQ(journal.back(), "p.end");
    EXPECT_FALSE(Scheduler().IsRunning(h));
}

TEST_F(RoutineScheduling, AwaitingAHandleWaitsForThatRoutineToEnd) {
    Journal journal;
    const RoutineHandle child = Scheduler().Start(Steps(journal, "c", 2));
    auto waiter = [](Journal& j, RoutineHandle other) -> Routine {
        co_await other;
        j.push_back("w.done");
    };
    Scheduler().Start(waiter(journal, child));
    Frame();
    Frame();  // the child ends; the waiter, later in order, sees it in the same pass
    EXPECT_EQ(journal, (Journal{"c0", "c1", "c.end", "w.done"}));

    // A handle of a routine that has ended is no wait at all.
    bool immediate = false;
    auto late = [](bool& flag, RoutineHandle other) -> Routine {
        co_await other;
        flag = true;
    };
    Scheduler().Start(late(immediate, child));
    EXPECT_TRUE(immediate);
}

TEST_F(RoutineScheduling, StopsByHandleByRoutineAndByName) {
    enum class By { Handle, Routine, Name };
    for (const By by : {By::Handle, By::Routine, By::Name}) {
        int ticks = 0, other = 0;
        bool released = false;
        Routine r = TickerWithGuard(ticks, released).Named("tick");
        const RoutineHandle h = Scheduler().Start(r);
        Scheduler().Start(Ticker(other).Named("other"));
        Frame();
        ASSERT_EQ(ticks, 2);
        switch (by) {
            case By::Handle: Scheduler().Stop(h); break;
            case By::Routine: Scheduler().Stop(r); break;
            case By::Name: Scheduler().Stop("tick"); break;
        }
        EXPECT_FALSE(Scheduler().IsRunning(h));
        EXPECT_TRUE(released) << "a stopped routine's frame is destroyed";
        Frame();
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(other, 3) << "the other routine runs on";
        Scheduler().Stop("other");
    }
}

TEST_F(RoutineScheduling, OldHandlesAndRoutinesNeverStopALaterRoutine) {
    int ticks = 0;
    Routine first = Ticker(ticks);
    const RoutineHandle old = Scheduler().Start(first);
    Scheduler().Stop(old);
    int laterTicks = 0;
    const RoutineHandle later = Scheduler().Start(Ticker(laterTicks));  // reuses the freed slot
    EXPECT_EQ(later.index, old.index);
    Scheduler().Stop(old);
    Scheduler().Stop(first);
    Scheduler().Start(first);  // already started: refused, nothing else happens
    EXPECT_TRUE(Scheduler().IsRunning(later));
    Frame();
    EXPECT_EQ(laterTicks, 2);
}

TEST_F(RoutineScheduling, StopByOwnerOrByNameOfOneOwner) {
    int a = 0, b = 0, c = 0;
    const int ownerA = 0, ownerB = 0;
    Scheduler().Start(Ticker(a).Named("t"), &ownerA);
    Scheduler().Start(Ticker(b).Named("t"), &ownerB);
    Scheduler().Start(Ticker(c).Named("u"), &ownerB);
    Scheduler().Stop("t", &ownerB);
    Frame();
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{2, 1, 2}));
    Scheduler().StopAll(&ownerB);
    Frame();
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{3, 1, 2}));
    Scheduler().StopAll(&ownerA);
}

TEST_F(RoutineScheduling, StoppingDuringResumeAllIsSafe) {
    int victimTicks = 0;
    bool victimReleased = false;
    const RoutineHandle victim = Scheduler().Start(TickerWithGuard(victimTicks, victimReleased));

    // Stops the victim (another routine), then itself, and carries on to its next wait only.
    Journal journal;
    auto stopper = [](Journal& j, RoutineHandle other, RoutineHandle& self) -> Routine {
        co_await WaitFrame{};
        RoutineScheduler::Instance().Stop(other);
        RoutineScheduler::Instance().Stop(self);
        j.push_back("after stop");
        co_await WaitFrame{};
        j.push_back("never");
    };
    RoutineHandle self;
    // Started after the victim, so the victim resumes before it in each pass.
    self = Scheduler().Start(stopper(journal, victim, self));
    Frame();
    EXPECT_EQ(victimTicks, 2);
    EXPECT_EQ(journal, (Journal{"after stop"}));
    EXPECT_TRUE(victimReleased);
    EXPECT_FALSE(Scheduler().IsRunning(self));
    Frame();
    EXPECT_EQ(journal, (Journal{"after stop"}));
    EXPECT_EQ(victimTicks, 2);
}

TEST_F(RoutineScheduling, StoppingARoutineThatIsStillOnTheStack) {
    // The outer routine starts an inner one, whose first segment stops the outer routine while the
    // outer routine is still running below it.
    Journal journal;
    RoutineHandle outer;
    auto inner = [](Journal& j, RoutineHandle& victim) -> Routine {
        RoutineScheduler::Instance().Stop(victim);
        j.push_back("inner stopped outer");
        co_await WaitFrame{};
        j.push_back("inner.end");
    };
    auto outerBody = [&inner](Journal& j, RoutineHandle& self) -> Routine {
        co_await WaitFrame{};
        RoutineScheduler::Instance().Start(inner(j, self));
        j.push_back("outer goes on to its wait");
        co_await WaitFrame{};
        j.push_back("never");
    };
    outer = Scheduler().Start(outerBody(journal, outer));
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"inner stopped outer", "outer goes on to its wait", "inner.end"}));
    EXPECT_FALSE(Scheduler().IsRunning(outer));
}

TEST_F(RoutineScheduling, ARoutineStartedDuringThePassWaitsForTheNextFrame) {
    Journal journal;
    auto starter = [](Journal& j) -> Routine {
        co_await WaitFrame{};
        RoutineScheduler::Instance().Start(Steps(j, "n", 1));
    };
    Scheduler().Start(starter(journal));
    Frame();
    EXPECT_EQ(journal, (Journal{"n0"}));
    Frame();
    EXPECT_EQ(journal, (Journal{"n0", "n.end"}));
}

TEST_F(RoutineScheduling, AThrowingRoutineIsLoggedAndStopped) {
    LogCapture log;
    auto thrower = []() -> Routine {
        co_await WaitFrame{};
        throw std::runtime_error("boom");
    };
    const RoutineHandle h = Scheduler().Start(thrower());
    Frame();
    EXPECT_FALSE(Scheduler().IsRunning(h));
    EXPECT_TRUE(log.Has(LogLevel::Error, "A routine threw and was stopped: boom"));
}

TEST_F(RoutineScheduling, SteadyStateFramesAllocateNothing) {
    int ticks = 0;
    auto sleeper = [](int& t) -> Routine {
        for (;;) {
            co_await WaitSeconds{0.05f};
            ++t;
        }
    };
    for (int i = 0; i < 20; ++i) {
        Scheduler().Start(Ticker(ticks));
        Scheduler().Start(sleeper(ticks).Named("sleeper"));
    }
    Frame();
    const std::size_t before = testalloc::Count();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(testalloc::Count(), before);
    EXPECT_GT(ticks, 600);
}
