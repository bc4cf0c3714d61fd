// The local ad network on its own: loading on game time, fill rate, failures, the length of an
// advertisement and the events it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/vexa/LocalAdNetwork.h"

namespace {

using engine::AdFormat;

// Drives a local ad network with hand-made time steps and records, in order, the events it raises.
// Neither scene nor frame driver takes part: time passes through Update, which Advance calls in
// small steps, so a test decides how far a load or an advertisement has come. The usual path is
// Start with a listener, time for the load, Show, then more time or CloseEarly until the event
// arrives. The recorded list is compared as a whole, so a missing, extra or misplaced event fails
// the test.
class EventRecorder final : public engine::AdNetworkListener {
public:
    void OnInterstitialClosed() override { events.push_back("interstitial closed"); }
    void OnRewardedClosed() override { events.push_back("rewarded closed"); }
    void OnRewardEarned() override { events.push_back("reward earned"); }
    void OnRewardedFailedToShow() override { events.push_back("rewarded failed"); }
    std::vector<std::string> events;
};

// Half a step is taken off the limit so that rounding in the summed floats cannot add or drop an
// update: 0.2 s in steps of 0.1 s runs for t = 0 and 0.1 against a limit of 0.15, which makes two
// updates.
void Advance(Vexa::LocalAdNetwork& network, float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - step / 2; t += step) network.Update(step);
}

TEST(LocalAdNetworkTest, EachFormatLoadsForItsTimeOnceStarted) {
    Vexa::LocalAdNetwork network({.loadSeconds = 2});
    EventRecorder listener;
    Advance(network, 5);
    EXPECT_FALSE(network.IsLoaded(AdFormat::Rewarded));  // nothing loads before Start
    network.Start(&listener);
    Advance(network, 1.9f);
    EXPECT_FALSE(network.IsLoaded(AdFormat::Rewarded));
    EXPECT_FALSE(network.IsLoaded(AdFormat::Interstitial));
    // Brings the time since Start to 2.1 s, just past the 2 s load; the 5 s before Start count for
    // nothing.
    Advance(network, 0.2f);
    EXPECT_TRUE(network.IsLoaded(AdFormat::Rewarded));
    EXPECT_TRUE(network.IsLoaded(AdFormat::Interstitial));
}

TEST(LocalAdNetworkTest, TheFillRateDecidesHowOftenALoadBringsAnAdvertisement) {
    struct Case {
        float fillRate;
        int loadsLow;  // loads (of 200 tries) that bring an advertisement
        int loadsHigh;
    };
    // At a rate of 0.5 about 100 of the 200 loads should succeed, and 60 to 140 leaves room for
    // chance; rates 0 and 1 allow no deviation.
    for (const Case c : std::vector<Case>{{0, 0, 0}, {1, 200, 200}, {0.5f, 60, 140}}) {
        SCOPED_TRACE(c.fillRate);
        Vexa::LocalAdNetwork network({.loadSeconds = 1, .fillRate = c.fillRate});
        EventRecorder listener;
        network.Start(&listener);
        int filled = 0;
        for (int attempt = 0; attempt < 200; ++attempt) {
            Advance(network, 1);
            // An unfilled load leaves nothing to show, so the next attempt gives the network
            // another second to load.
            if (!network.IsLoaded(AdFormat::Interstitial)) continue;
            ++filled;
            network.Show(AdFormat::Interstitial, "Interstitial");
            network.Update(0);  // an advertisement of no length ends; the next load begins
        }
        EXPECT_GE(filled, c.loadsLow);
        EXPECT_LE(filled, c.loadsHigh);
    }
}

TEST(LocalAdNetworkTest, ShownAdvertisementsRaiseTheirEvents) {
    struct Case {
        const char* name;
        AdFormat format;
        float failToShowRate;
        bool closeEarly;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"rewarded to the end", AdFormat::Rewarded, 0, false, {"reward earned", "rewarded closed"}},
        {"rewarded closed early", AdFormat::Rewarded, 0, true, {"rewarded closed"}},
        {"rewarded failing", AdFormat::Rewarded, 1, false, {"rewarded failed"}},
        {"interstitial to the end", AdFormat::Interstitial, 0, false, {"interstitial closed"}},
        {"interstitial closed early", AdFormat::Interstitial, 0, true, {"interstitial closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vexa::LocalAdNetwork network({.loadSeconds = 0, .failToShowRate = c.failToShowRate, .adSeconds = 3});
        EventRecorder listener;
        network.Start(&listener);
        network.Update(0.1f);
        network.Show(c.format, "FreeUpgrade");
        Advance(network, 1);
        EXPECT_TRUE(listener.events.empty() || c.failToShowRate > 0);
        if (c.closeEarly) network.CloseEarly();
        // Together with the second above this makes 3.1 s, just past the 3 s length, so an
        // advertisement left alone ends here.
        Advance(network, 2.1f);
        EXPECT_EQ(listener.events, c.events);
        EXPECT_FALSE(network.IsShowing());
        network.Update(0.1f);
        EXPECT_TRUE(network.IsLoaded(c.format));  // the next one has loaded
    }
}

TEST(LocalAdNetworkTest, AShowWithNothingLoadedOrWhileAnotherRunsShowsNothing) {
    Vexa::LocalAdNetwork network({.loadSeconds = 1, .adSeconds = 5});
    EventRecorder listener;
    network.Start(&listener);
    network.Show(AdFormat::Rewarded, "FreeUpgrade");
    EXPECT_FALSE(network.IsShowing());
    Advance(network, 1);
    network.Show(AdFormat::Interstitial, "Interstitial");
    ASSERT_TRUE(network.IsShowing());
    // Both formats had loaded by now, so the false answer comes from the running interstitial, not
    // from a missing load.
    EXPECT_FALSE(network.IsLoaded(AdFormat::Rewarded));  // the screen is taken
    network.Show(AdFormat::Rewarded, "FreeUpgrade");
    EXPECT_EQ(network.ShowingFormat(), AdFormat::Interstitial);
    Advance(network, 5.1f);
    // The two refused Show calls leave no event behind, not even a failure.
    EXPECT_EQ(listener.events, std::vector<std::string>{"interstitial closed"});
    EXPECT_TRUE(network.IsLoaded(AdFormat::Rewarded));
}

}  // namespace
