// The reward clocks over sequences of frames. Frame lengths are powers of two so that the sums are
// exact and a clock ends on a known frame.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "model/ADTimeMgr.h"
#include "tests/model/BusRecorder.h"

namespace {

// Counts the calls made straight to the listener, which the manager notifies in addition to
// sending its bus messages.
struct CountingBoostListener : BoostListener {
    int calls = 0;
    void FreshBoost() override { ++calls; }
};

class ADTimeMgrTest : public ::testing::Test {
protected:
    // The manager is a singleton shared by these tests, so Init has to put its clocks back to
    // their starting values before each one.
    void SetUp() override {
        mgr.Init();
        mgr.SetBoostListener(&listener);
    }
    // The manager outlives the fixture; without this it would keep a pointer to a destroyed
    // listener.
    void TearDown() override { mgr.SetBoostListener(nullptr); }

    // Makes seconds / frame updates, for example 600 for Run(150). The frame length is written to
    // the global clock and stays there after the call.
    void Run(float seconds, float frame = 0.25f) {
        engine::Time::deltaTime = frame;
        for (float t = 0; t < seconds; t += frame) mgr.Update();
    }
    static void Start(ADType type) { Send::SendMsg(SendType::OnStartADTime, {EnumArg(type)}); }
    static bool FirstBool(const BusRecorder::Entry& e) { return std::get<bool>(e.args.at(0)); }

    ADTimeMgr& mgr = ADTimeMgr::Instance();
    CountingBoostListener listener;
    BusRecorder bus;
};

TEST_F(ADTimeMgrTest, BoostIsRestartedAtFullLengthNotExtended) {
    bus.Listen<SendType::BoostOpen>();
    Start(ADType::Boost);
    EXPECT_TRUE(mgr.Boost);
    EXPECT_EQ(mgr.GetBoost(), 2.0f);
    Run(150);
    EXPECT_EQ(mgr.BoostTime, 30.0f);
    Start(ADType::Boost);
    // 180 - 150 left 30 seconds; a second start sets the clock back to 180 and does not add up to
    // 210.
    EXPECT_EQ(mgr.BoostTime, 180.0f);
    EXPECT_EQ(bus.Count(SendType::BoostOpen), 2);
    EXPECT_EQ(listener.calls, 2);
}

TEST_F(ADTimeMgrTest, BoostEndsExactlyOnceWhenAFrameCrossesItsEnd) {
    bus.Listen<SendType::BoostOpen>();
    Start(ADType::Boost);
    // Leaves 0.25 s on the clock, so the 0.5 s frame below overshoots the end by 0.25 s. The
    // remaining time must stop at 0 and not turn negative.
    Run(179.75f);
    bus.Clear();
    engine::Time::deltaTime = 0.5f;
    mgr.Update();
    EXPECT_EQ(mgr.BoostTime, 0.0f);
    EXPECT_FALSE(mgr.Boost);
    EXPECT_EQ(mgr.GetBoost(), 1.0f);
    ASSERT_EQ(bus.Count(SendType::BoostOpen), 1);
    EXPECT_FALSE(FirstBool(bus.Entries().front()));
    EXPECT_EQ(listener.calls, 2);  // start and end
    Run(10);
    EXPECT_EQ(bus.Count(SendType::BoostOpen), 1);
}

TEST_F(ADTimeMgrTest, DoubleIncomeStartsFullExtendsByTheExtraSecondsAndEndsOnce) {
    bus.Listen<SendType::DoubleIncomeOpen, SendType::HideIncome>();
    Start(ADType::DoubleProfit);
    // The order of the two messages is part of the contract: HideIncome comes first at the start
    // and last at the end.
    ASSERT_EQ(bus.Types(), (std::vector{SendType::HideIncome, SendType::DoubleIncomeOpen}));
    EXPECT_TRUE(FirstBool(bus.Entries()[0]));
    EXPECT_TRUE(FirstBool(bus.Entries()[1]));
    EXPECT_EQ(mgr.incomeTime, 180.0);
    EXPECT_EQ(mgr.GetProfit(), 2.0f);

    Run(100);
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::DoubleProfit), Arg{40.0f}});
    // Unlike the boost, a running double income is extended: 180 - 100 = 80 seconds left, plus the
    // 40 passed along, makes 120.
    EXPECT_EQ(mgr.incomeTime, 120.0);

    bus.Clear();
    Run(120);
    ASSERT_EQ(bus.Types(), (std::vector{SendType::DoubleIncomeOpen, SendType::HideIncome}));
    EXPECT_FALSE(FirstBool(bus.Entries()[0]));
    EXPECT_FALSE(FirstBool(bus.Entries()[1]));
    EXPECT_EQ(mgr.incomeTime, 0.0);
    EXPECT_EQ(mgr.GetProfit(), 1.0f);
    Run(10);
    EXPECT_EQ(bus.Entries().size(), 2u);
}

TEST_F(ADTimeMgrTest, GetTimeTruncatesTheSecondsLeft) {
    mgr.incomeTime = 12.7;
    mgr.BoostTime = 0.9f;
    const struct {
        ADType type;
        // Types without a running clock report 0, just like a clock with less than one second
        // left.
        int seconds;
    } cases[] = {{ADType::DoubleProfit, 12}, {ADType::Boost, 0}, {ADType::FreeCash, 0}, {ADType::ADUnlock, 0}};
    for (const auto& c : cases) EXPECT_EQ(mgr.GetTime(c.type), c.seconds) << ADTypeName(c.type);
}

TEST_F(ADTimeMgrTest, FlyingRewardWaitsForItsHideBeforeTheNextInterval) {
    bus.Listen<SendType::ShowFlyReward>();
    Run(59.75f);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 0);
    Run(0.25f);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
    EXPECT_TRUE(mgr.IsShowFly());
    // Five more intervals of 60 s pass without a message, because the interval does not count
    // while the reward is showing.
    Run(300);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
    // The hide message starts a full new interval: nothing at 59.75 s, the next reward at 60 s.
    Send::SendMsg(SendType::HideFlyReward);
    Run(59.75f);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
    Run(0.25f);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 2);
}

TEST_F(ADTimeMgrTest, AdUnlockOfferIsWithdrawnSixtySecondsAfterItIsShown) {
    bus.Listen<SendType::FreshADUnlock>();
    Run(119.75f);
    EXPECT_FALSE(mgr.isShowADUnlock);
    Run(0.25f);
    ASSERT_TRUE(mgr.isShowADUnlock);
    ASSERT_EQ(bus.Count(SendType::FreshADUnlock), 1);
    EXPECT_TRUE(FirstBool(bus.Entries().back()));

    Run(500);  // available but never displayed: no countdown
    EXPECT_TRUE(mgr.isShowADUnlock);
    EXPECT_EQ(mgr.curCountDownTime, 0.0f);

    // Marks the offer as displayed, which is what starts the countdown. Thirty of its 60 seconds
    // then give a fill of 0.5.
    mgr.ResetADCountDown();
    Run(30);
    EXPECT_EQ(mgr.GetADCountDownFill(), 0.5f);
    Run(30);
    EXPECT_FALSE(mgr.isShowADUnlock);
    // Withdrawal clears hasShow and restarts the 120 s wait, so the next offer again has no
    // countdown until it is displayed.
    EXPECT_FALSE(mgr.hasShow);
    EXPECT_EQ(mgr.curADUnlockTime, 120.0f);
    ASSERT_EQ(bus.Count(SendType::FreshADUnlock), 2);
    EXPECT_FALSE(FirstBool(bus.Entries().back()));

    Run(120);
    EXPECT_TRUE(mgr.isShowADUnlock);
    EXPECT_EQ(bus.Count(SendType::FreshADUnlock), 3);
}

// Taking the offer leaves hasShow set, so the next offer's countdown starts without being displayed.
TEST_F(ADTimeMgrTest, TakenOfferComesBackAfterTheWaitWithItsCountdownRunning) {
    bus.Listen<SendType::FreshADUnlock>();
    Run(120);
    mgr.ResetADCountDown();
    Run(10);
    // Taken 10 s into the countdown: the offer goes away at once and the 120 s wait starts over.
    Start(ADType::ADUnlock);
    EXPECT_FALSE(mgr.isShowADUnlock);
    EXPECT_TRUE(mgr.hasShow);
    EXPECT_EQ(mgr.curADUnlockTime, 120.0f);
    EXPECT_FALSE(FirstBool(bus.Entries().back()));

    Run(120);
    ASSERT_TRUE(mgr.isShowADUnlock);
    EXPECT_EQ(mgr.curCountDownTime, 0.25f);  // counted from the very frame the offer came back
    // 0.25 + 59.5 = 59.75 s, one frame short of the limit; the next 0.25 s reaches 60 and
    // withdraws the offer.
    Run(59.5f);
    EXPECT_TRUE(mgr.isShowADUnlock);
    Run(0.25f);
    EXPECT_FALSE(mgr.isShowADUnlock);
}

TEST_F(ADTimeMgrTest, FreeCashAndOfflineChangeNothing) {
    bus.Listen<SendType::DoubleIncomeOpen, SendType::HideIncome, SendType::BoostOpen, SendType::FreshADUnlock>();
    for (const ADType type : {ADType::FreeCash, ADType::Offline}) {
        Start(type);
        EXPECT_FALSE(mgr.Boost);
        EXPECT_FALSE(mgr.DoubleIncome);
        // No update has run since Init, so the wait must still be the full 120 s.
        EXPECT_EQ(mgr.curADUnlockTime, 120.0f);
    }
    // Neither type sends one of the messages listened for, nor does it reach the boost listener.
    EXPECT_TRUE(bus.Entries().empty());
    EXPECT_EQ(listener.calls, 0);
}

}  // namespace
