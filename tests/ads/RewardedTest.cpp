// Rewarded advertisements through the game's facade: the tip when none is ready, the reward 0.1 s
// after it is earned, nothing for an advertisement closed early or failing, the counts and milestones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/save/LocalSave.h"
#include "tests/ads/AdBundleFixture.h"

namespace {

// Runs rewarded requests through the facade on a real bundle and counts what comes back to the
// caller. A test empties the store, builds the bundle, steps a frame so that an advertisement
// loads, asks for it and steps on; the network ends the advertisement, the manager raises its
// count and, 0.1 s later, the done callback runs. The checks look at the callbacks, the analytics
// events, the manager's fields and the saved counts. Store values and settings have to be in place
// before the bundle is built, because it starts in its constructor.
struct Calls {
    int done = 0;
    int failed = 0;
    // The returned callback holds a pointer to this object, so the object must stay in place and
    // alive for as long as frames may still run the callback.
    AdManager::Callback Done() {
        return [this] { ++done; };
    }
    AdManager::Callback Failed() {
        return [this] { ++failed; };
    }
};

// Order matters, since the list is compared whole. The last entry is an event with an argument:
// the log joins the two with a colon, as in "HoleUpgrade:1:2".
const std::vector<std::string> kShownEvents = {"ad_FreeUpgrade_Reward_BtnClick", "ad_FreeUpgrade_Reward_Showed",
                                               "ad_aa_Reward_Showed:ad_FreeUpgrade_Reward_Showed"};

TEST(RewardedTest, NotReadyShowsTheTipEachTimeAndGrantsNothing) {
    FreshStore();
    SDKBundle::Settings settings = QuickSettings();
    settings.localNetwork.fillRate = 0;
    AdBundle bundle(settings);
    TipRecorder tip;
    Calls calls;
    // Half a second of frames: with a load time of 0 the network has had its chances, so the false
    // answer below is due to the fill rate of 0.
    bundle.Step(30);
    EXPECT_FALSE(AdManager::IsRewardADReady());
    AdManager::ShowRewardAD("FreeUpgrade", calls.Done(), calls.Failed());
    AdManager::ShowRewardAD("FreeUpgrade", calls.Done(), calls.Failed());
    bundle.Step(60);
    EXPECT_EQ(tip.tips, (std::vector<std::string>{"Please wait, AD not ready", "Please wait, AD not ready"}));
    EXPECT_EQ(calls.done + calls.failed, 0);
    // A request that finds nothing ready is not even logged as a button click.
    EXPECT_TRUE(bundle.Analytics().Records().empty());
    EXPECT_EQ(bundle.Manager().RewardAdCount(), 0);
}

TEST(RewardedTest, TheRewardArrivesATenthOfASecondAfterItIsEarned) {
    FreshStore();
    SDKBundle::Settings settings = QuickSettings();
    settings.localNetwork.adSeconds = 1;
    AdBundle bundle(settings);
    TipRecorder tip;
    Calls calls;
    bundle.Step();
    ASSERT_TRUE(AdManager::IsRewardADReady());
    AdManager::ShowRewardAD("FreeUpgrade", calls.Done(), calls.Failed());
    // No frame has run since the request, so the three events are recorded within the call itself.
    EXPECT_EQ(bundle.Events(), kShownEvents);
    EXPECT_FALSE(AdManager::IsRewardADReady());  // one advertisement at a time
    // The waits below are measured from here, and each loop has a time limit, so a reward that
    // never comes fails a check instead of hanging the test.
    const double shownAt = bundle.Elapsed();
    while (bundle.Manager().RewardAdCount() == 0 && bundle.Elapsed() < shownAt + 2) bundle.Step();
    // The count rises when the reward is earned, at the end of the 1 s advertisement. The
    // tolerance of 0.02 s is a little more than one frame of 1/60 s.
    EXPECT_NEAR(bundle.Elapsed() - shownAt, 1.0, 0.02);
    const double earnedAt = bundle.Elapsed();
    // Counted but not yet granted: the caller hears of it only after the further 0.1 s.
    EXPECT_EQ(calls.done, 0);
    while (calls.done == 0 && bundle.Elapsed() < earnedAt + 1) bundle.Step();
    EXPECT_NEAR(bundle.Elapsed() - earnedAt, 0.1, 0.02);
    EXPECT_EQ(calls.done, 1);
    EXPECT_EQ(calls.failed, 0);
    EXPECT_EQ(bundle.Events().back(), "ad_FreeUpgrade_Reward_Done");
    EXPECT_TRUE(bundle.Manager().AdName.empty());
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 1);
    // A further second of frames shows that the callback is not run twice.
    bundle.Step(60);
    EXPECT_EQ(calls.done, 1);
    EXPECT_TRUE(tip.tips.empty());
}

TEST(RewardedTest, ClosedEarlyGrantsNothingAndTheNextRequestReplacesTheCallbacks) {
    FreshStore();
    SDKBundle::Settings settings = QuickSettings();
    settings.localNetwork.adSeconds = 5;
    AdBundle bundle(settings);
    Calls first;
    Calls second;
    bundle.Step();
    AdManager::ShowRewardAD("TentacleReward", first.Done(), first.Failed());
    // 120 frames are 2 s of the 5 s advertisement, so it is still running when it is closed.
    bundle.Step(120);
    ASSERT_TRUE(bundle.Network().IsShowing());
    bundle.Network().CloseEarly();
    // Ten seconds, well past the advertisement's full length, so a reward merely delayed by the
    // early close would show up here.
    bundle.Step(600);
    EXPECT_EQ(first.done + first.failed, 0);
    EXPECT_EQ(bundle.Manager().RewardAdCount(), 0);
    EXPECT_EQ(bundle.Manager().AdName, "TentacleReward");  // kept until the next request
    EXPECT_TRUE(static_cast<bool>(bundle.Manager().rewardDoneCallBack));

    // Changes the running network's own settings, so the next advertisement ends at once and 30
    // frames also cover the 0.1 s wait.
    bundle.Network().Settings().adSeconds = 0;
    AdManager::ShowRewardAD("Boost", second.Done(), second.Failed());
    bundle.Step(30);
    EXPECT_EQ(first.done, 0);
    EXPECT_EQ(second.done, 1);
    EXPECT_EQ(bundle.Events().back(), "ad_Boost_Reward_Done");
}

// With ads that load at once, a new request can come within the 0.1 s wait; each reward still goes to
// the request whose advertisement earned it.
TEST(RewardedTest, ARequestDuringTheRewardWaitDoesNotTakeTheEarlierReward) {
    FreshStore();
    AdBundle bundle(QuickSettings());
    Calls first;
    Calls second;
    bundle.Step();
    AdManager::ShowRewardAD("FreeUpgrade", first.Done(), nullptr);
    // Two frames are about 0.033 s, which is inside the 0.1 s wait.
    bundle.Step(2);  // earned; its reward waits 0.1 s; the next ad has loaded
    ASSERT_EQ(bundle.Manager().RewardAdCount(), 1);
    ASSERT_EQ(first.done, 0);
    AdManager::ShowRewardAD("Boost", second.Done(), nullptr);
    bundle.Step(30);
    // The second request has replaced the manager's callback by the time the first reward falls
    // due. A wait that looked the callback up only at its end would leave this count at 0.
    EXPECT_EQ(first.done, 1);
    EXPECT_EQ(second.done, 1);
}

TEST(RewardedTest, FailingToShowCallsOnlyTheFailureCallback) {
    FreshStore();
    SDKBundle::Settings settings = QuickSettings();
    settings.localNetwork.failToShowRate = 1;
    AdBundle bundle(settings);
    Calls calls;
    bundle.Step();
    AdManager::ShowRewardAD("FreeUpgrade", calls.Done(), calls.Failed());
    AdManager::ShowRewardAD("FreeUpgrade", calls.Done(), nullptr);  // nothing loaded: tip, no event
    bundle.Step(30);
    // The second request adds no failure: finding nothing loaded is not a failure to show.
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(calls.done, 0);
    EXPECT_EQ(bundle.Events().back(), "ad_FreeUpgrade_Reward_FailedShow");
    // No failure callback is held any more, so a later failure cannot call this caller again.
    EXPECT_FALSE(static_cast<bool>(bundle.Manager().rewardFailedCallBack));
}

TEST(RewardedTest, TheFifthCompletedAdIsAMilestoneAndTheSixthIsNot) {
    FreshStore();
    // Stored before the bundle starts, so that its count begins at 4 and the one advertisement
    // below makes it 5.
    LocalSave::SetInt("PLAYER_AD_COUNT", 4);
    AdBundle bundle(QuickSettings());
    bundle.Step();
    AdManager::ShowRewardAD("DoubleProfit", nullptr, nullptr);
    bundle.Step(30);
    EXPECT_EQ(bundle.Events(Vexa::AnalyticsLog::kAppEventKind), std::vector<std::string>{"ad_Reward_Count_5"});
    AdManager::ShowRewardAD("DoubleProfit", nullptr, nullptr);
    bundle.Step(30);
    // The list still holds the single earlier entry, so the sixth advertisement added none.
    EXPECT_EQ(bundle.Events(Vexa::AnalyticsLog::kAppEventKind), std::vector<std::string>{"ad_Reward_Count_5"});
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 6);
}

TEST(RewardedTest, CountsReportTheirMilestonesAndAreStored) {
    struct Case {
        int count;
        bool milestone;
    };
    FreshStore();
    AdBundle bundle(QuickSettings());
    Vexa::AdManager& manager = bundle.Manager();
    // The milestones here are 1, 5, 10, 15 and 20; 25 shows that they do not go on in fives.
    for (const Case c : std::vector<Case>{{1, true}, {2, false}, {5, true}, {10, true}, {11, false}, {15, true},
                                          {20, true}, {21, false}, {25, false}}) {
        SCOPED_TRACE(c.count);
        const int before = static_cast<int>(bundle.Analytics().Records().size());
        manager.SetRewardAdCount(c.count);
        manager.SetInterstitialAdCount(c.count);
        // One event for each of the two counts at a milestone, and none otherwise.
        EXPECT_EQ(static_cast<int>(bundle.Analytics().Records().size()) - before, c.milestone ? 2 : 0);
        if (c.milestone) {
            EXPECT_EQ(bundle.Analytics().Count("appEvent", "ad_Reward_Count_" + std::to_string(c.count)), 1);
            EXPECT_EQ(bundle.Analytics().Count("appEvent", "ad_Interstitial_Count_" + std::to_string(c.count)), 1);
        }
        // The count is saved whether or not it is a milestone.
        EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), c.count);
        EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), c.count);
    }
}

// A hand-edited save: a count that is text or negative starts again from 0, with a line in the log.
TEST(RewardedTest, DamagedStoredCountsStartFromZero) {
    FreshStore();
    LocalSave::SetString("PLAYER_AD_COUNT", "many");
    LocalSave::SetInt("PLAYER_INTERSTITIAL_AD_COUNT", -3);
    // Capturing starts before the bundle does, because the damaged counts are read and reported
    // while it starts.
    engine::LogCapture log;
    AdBundle bundle(QuickSettings());
    EXPECT_EQ(bundle.Manager().RewardAdCount(), 0);
    EXPECT_EQ(bundle.Manager().InterstitialAdCount(), 0);
    // One line for the text and one for the negative number.
    EXPECT_EQ(log.Count("is not a count of advertisements"), 2);
}

}  // namespace
