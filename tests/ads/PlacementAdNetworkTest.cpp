// The ad placement API's callbacks mapped to the ad network's events: what is loaded when, what the
// listener and the recording hear, breaks the API declines or ends early, and breaks asked twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "ads/vexa/PlacementAdNetwork.h"

namespace {

using engine::AdEvent;
using engine::AdFormat;
using Vexa::PlacementAdNetwork;

// The page's side: the calls the network made.
class FakeApi final : public Vexa::PlacementApi {
public:
    void AdBreak(int breakId, BreakType type, std::string_view name) override {
        calls.push_back(fmt::format("adBreak {0} {1} {2}", breakId, type == BreakType::Reward ? "reward" : "next", name));
        lastBreak = breakId;
    }
    void ShowAd(int breakId) override { calls.push_back(fmt::format("showAdFn {0}", breakId)); }
    std::vector<std::string> calls;
    int lastBreak = 0;
};

// What the ad manager and the recording hear, in one list.
class Heard final : public engine::AdNetworkListener, public engine::AdNetworkObserver {
public:
    void OnInterstitialClosed() override { events.push_back("listener interstitial closed"); }
    void OnRewardedClosed() override { events.push_back("listener rewarded closed"); }
    void OnRewardEarned() override { events.push_back("listener reward"); }
    void OnRewardedFailedToShow() override { events.push_back("listener rewarded failed"); }
    void OnAdEvent(AdEvent event, AdFormat format) override {
        static constexpr const char* names[] = {"loaded", "shown", "failed", "reward", "closed", "withdrawn"};
        events.push_back(fmt::format("{0} {1}", names[static_cast<int>(event)],
                                     format == AdFormat::Rewarded ? "rewarded" : "interstitial"));
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

struct Fixture {
    FakeApi api;
    PlacementAdNetwork network{api};
    Heard heard;
    engine::Connection observing = network.Observe(heard);
    Fixture() {
        network.Start(&heard);
    }
    void Frame(float seconds = 0.1f) { network.Update(seconds); }
    // The script ran and the first reward break was asked; its id.
    int Ready() {
        network.OnReady();
        Frame();
        return api.lastBreak;
    }
    // A reward offered and accepted.
    int Accepted() {
        const int id = Ready();
        network.OnBeforeReward(id);
        Frame();
        network.Show(AdFormat::Rewarded, "FreeCash");
        heard.Take();
        api.calls.clear();
        return id;
    }
};

using Lines = std::vector<std::string>;

TEST(PlacementAdNetworkTest, NothingIsAskedOrLoadedUntilTheScriptIsReady) {
    Fixture f;
    for (int i = 0; i < 50; ++i) f.Frame();
    EXPECT_TRUE(f.api.calls.empty());
    EXPECT_FALSE(f.network.IsLoaded(AdFormat::Rewarded));
    EXPECT_FALSE(f.network.IsLoaded(AdFormat::Interstitial));
    f.Ready();
    EXPECT_EQ(f.api.calls, Lines{"adBreak 1 reward reward"});
    EXPECT_EQ(f.heard.Take(), Lines{"loaded interstitial"});
    EXPECT_TRUE(f.network.IsLoaded(AdFormat::Interstitial));
    EXPECT_FALSE(f.network.IsLoaded(AdFormat::Rewarded));  // asked, not offered
}

// Each rewarded break from its offer to its end: what the listener and the recording hear, and when
// the next reward is asked.
TEST(PlacementAdNetworkTest, RewardedBreaksMapToTheNetworksEvents) {
    struct Case {
        const char* name;
        std::vector<std::string> callbacks;  // after the offer was accepted
        Lines heard;
        bool askedAgainAtOnce;
    };
    const std::vector<Case> cases = {
        {"viewed", {"beforeAd", "adViewed", "afterAd", "done viewed"},
         {"shown rewarded", "reward rewarded", "listener reward", "closed rewarded", "listener rewarded closed"}, true},
        {"dismissed", {"beforeAd", "adDismissed", "afterAd", "done dismissed"},
         {"shown rewarded", "closed rewarded", "listener rewarded closed"}, true},
        {"viewed after the close", {"beforeAd", "afterAd", "adViewed", "done viewed"},
         {"shown rewarded", "closed rewarded", "listener rewarded closed", "reward rewarded", "listener reward"}, true},
        {"no afterAd", {"beforeAd", "adViewed", "done viewed"},
         {"shown rewarded", "reward rewarded", "listener reward", "closed rewarded", "listener rewarded closed"}, true},
        {"failed after showAdFn", {"done error"}, {"failed rewarded", "listener rewarded failed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const int id = f.Accepted();
        EXPECT_FALSE(f.network.IsLoaded(AdFormat::Rewarded));
        for (const std::string& callback : c.callbacks) {
            if (callback == "beforeAd") f.network.OnBeforeAd(id);
            if (callback == "adViewed") f.network.OnAdViewed(id);
            if (callback == "adDismissed") f.network.OnAdDismissed(id);
            if (callback == "afterAd") f.network.OnAfterAd(id);
            if (callback.starts_with("done")) f.network.OnAdBreakDone(id, callback.substr(5));
        }
        EXPECT_TRUE(f.heard.events.empty()) << "callbacks wait for the frame";
        f.Frame();
        EXPECT_EQ(f.heard.Take(), c.heard);
        f.Frame();
        EXPECT_EQ(!f.api.calls.empty(), c.askedAgainAtOnce);
        if (!c.askedAgainAtOnce) {
            for (float t = 0; t < PlacementAdNetwork::kRetrySeconds; t += 0.5f) f.Frame(0.5f);
            f.Frame();
            EXPECT_EQ(f.api.calls, Lines{fmt::format("adBreak {0} reward reward", id + 1)});
        }
    }
}

TEST(PlacementAdNetworkTest, ShowCallsTheOfferedShowAdFnOnce) {
    Fixture f;
    const int id = f.Ready();
    f.heard.Take();
    f.network.Show(AdFormat::Rewarded, "Boost");  // not offered yet: nothing to show
    f.network.OnBeforeReward(id);
    f.Frame();
    EXPECT_EQ(f.heard.Take(), Lines{"loaded rewarded"});
    EXPECT_TRUE(f.network.IsLoaded(AdFormat::Rewarded));
    f.api.calls.clear();
    f.network.Show(AdFormat::Rewarded, "Boost");
    f.network.Show(AdFormat::Rewarded, "Boost");  // a second tap while it starts
    EXPECT_EQ(f.api.calls, Lines{fmt::format("showAdFn {0}", id)});
}

// adBreakDone before any other callback: no ad was available. A reward is asked again only after
// the delay; an interstitial is a failed show and available again for the pacing's next moment.
TEST(PlacementAdNetworkTest, ABreakDoneFirstIsNoAdAndIsAskedAgainLater) {
    Fixture f;
    const int reward = f.Ready();
    f.heard.Take();
    f.api.calls.clear();
    f.network.OnAdBreakDone(reward, "notReady");
    f.Frame();
    EXPECT_TRUE(f.heard.Take().empty());
    EXPECT_FALSE(f.network.IsLoaded(AdFormat::Rewarded));
    for (float t = 0.5f; t < PlacementAdNetwork::kRetrySeconds; t += 0.5f) f.Frame(0.5f);
    EXPECT_TRUE(f.api.calls.empty());
    f.Frame(1);
    f.Frame(1);
    EXPECT_EQ(f.api.calls, Lines{fmt::format("adBreak {0} reward reward", reward + 1)});

    f.api.calls.clear();
    f.network.Show(AdFormat::Interstitial, "Interstitial");
    ASSERT_EQ(f.api.calls, Lines{fmt::format("adBreak {0} next Interstitial", reward + 2)});
    EXPECT_FALSE(f.network.IsLoaded(AdFormat::Interstitial));
    f.network.OnAdBreakDone(reward + 2, "frequencyCapped");
    f.Frame();
    EXPECT_EQ(f.heard.Take(), (Lines{"failed interstitial", "loaded interstitial"}));
    EXPECT_TRUE(f.network.IsLoaded(AdFormat::Interstitial));
}

TEST(PlacementAdNetworkTest, AnInterstitialShownPausesTheGameUntilAfterAd) {
    Fixture f;
    f.Ready();
    f.heard.Take();
    f.network.Show(AdFormat::Interstitial, "Interstitial");
    const int id = f.api.lastBreak;
    f.network.OnBeforeAd(id);
    EXPECT_TRUE(f.network.AdOnScreen());  // at once, before any frame
    f.network.OnAfterAd(id);
    EXPECT_FALSE(f.network.AdOnScreen());
    f.network.OnAdBreakDone(id, "viewed");
    f.Frame();
    EXPECT_EQ(f.heard.Take(), (Lines{"shown interstitial", "closed interstitial", "listener interstitial closed",
                                     "loaded interstitial"}));
}

// A second break of a type is never asked while the first runs; a reward waits for a running
// interstitial, and an offered reward that the API ends (ignored) is withdrawn.
TEST(PlacementAdNetworkTest, ASecondBreakAskedWhileOneRunsIsNotAsked) {
    Fixture f;
    const int reward = f.Ready();
    f.network.OnBeforeReward(reward);
    f.Frame();
    f.heard.Take();
    f.api.calls.clear();
    f.network.Show(AdFormat::Interstitial, "Interstitial");
    f.network.Show(AdFormat::Interstitial, "Interstitial");
    const int next = f.api.lastBreak;
    EXPECT_EQ(f.api.calls, Lines{fmt::format("adBreak {0} next Interstitial", next)});
    EXPECT_TRUE(f.network.IsLoaded(AdFormat::Rewarded));

    f.network.OnAdBreakDone(reward, "ignored");  // the 'next' call ended the offer
    f.Frame();
    EXPECT_EQ(f.heard.Take(), Lines{"withdrawn rewarded"});
    EXPECT_FALSE(f.network.IsLoaded(AdFormat::Rewarded));
    for (float t = 0; t < 2 * PlacementAdNetwork::kRetrySeconds; t += 0.5f) f.Frame(0.5f);
    EXPECT_EQ(f.api.calls.size(), 1u) << "no reward asked while the interstitial runs";

    f.network.OnAdBreakDone(next, "viewed");  // viewed with no beforeAd seen is still no ad
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.api.calls.back(), fmt::format("adBreak {0} reward reward", next + 1));
}

TEST(PlacementAdNetworkTest, CallbacksOfEndedOrUnknownBreaksChangeNothing) {
    Fixture f;
    const int id = f.Accepted();
    f.network.OnBeforeAd(id);
    f.network.OnAdViewed(id);
    f.network.OnAfterAd(id);
    f.network.OnAdBreakDone(id, "viewed");
    f.Frame();
    f.heard.Take();
    for (int stale : {id, 99}) {
        f.network.OnBeforeAd(stale);
        f.network.OnAdViewed(stale);
        f.network.OnAfterAd(stale);
        f.network.OnAdBreakDone(stale, "viewed");
    }
    EXPECT_FALSE(f.network.AdOnScreen());
    f.Frame();
    EXPECT_TRUE(f.heard.Take().empty());
}

}  // namespace
