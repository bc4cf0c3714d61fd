// Interstitial pacing over frame sequences: the opening cool-down, the interval between two
// interstitials, and what a completed rewarded advertisement does to it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/save/LocalSave.h"
#include "tests/ads/AdBundleFixture.h"

namespace {

enum class Act { Interstitial, Rewarded };

struct Request {
    double at;  // seconds since the bundle started
    Act act;
    bool shown = false;  // for an interstitial: whether it is shown
};

struct PacingCase {
    const char* name;
    bool coolDown;
    std::optional<int> storedFirstOpen;  // "AD_IS_FIRST_OPEN" before the launch
    std::vector<Request> requests;
};

// First open 30 s, later opens 20 s, 40 s between interstitials.
SDKBundle::Settings PacingSettings(bool coolDown) {
    SDKBundle::Settings settings = QuickSettings();
    settings.enableOpenIntervalTime = coolDown;
    settings.firstOpenInterstitialIntervalTime = 30;
    settings.OpenInterstitialIntervalTime = 20;
    settings.interstitialIntervalTime = 40;
    return settings;
}

TEST(PacingTest, InterstitialsFollowTheCoolDownAndTheInterval) {
    const std::vector<PacingCase> cases = {
        {"no cool-down: the first request shows, the next waits a full interval", false, std::nullopt,
         {{0.1, Act::Interstitial, true}, {20, Act::Interstitial, false}, {40, Act::Interstitial, false},
          {40.2, Act::Interstitial, true}}},
        {"first open: nothing during the cool-down, then the interval counts from its start", true, std::nullopt,
         {{10, Act::Interstitial, false}, {29.9, Act::Interstitial, false}, {35, Act::Interstitial, false},
          {40.1, Act::Interstitial, true}, {79, Act::Interstitial, false}, {80.2, Act::Interstitial, true}}},
        {"later open: the shorter cool-down", true, -1,
         {{19.9, Act::Interstitial, false}, {39.9, Act::Interstitial, false}, {40.1, Act::Interstitial, true}}},
        {"a completed rewarded ad postpones the next interstitial by a full interval", false, std::nullopt,
         {{0.1, Act::Interstitial, true}, {45, Act::Rewarded}, {50, Act::Interstitial, false},
          {84.9, Act::Interstitial, false}, {85.3, Act::Interstitial, true}}},
        {"a rewarded ad during the cool-down restarts the count, which runs once the cool-down is over", true,
         std::nullopt,
         {{5, Act::Rewarded}, {40.1, Act::Interstitial, false}, {69.9, Act::Interstitial, false},
          {70.2, Act::Interstitial, true}}},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        if (c.storedFirstOpen) LocalSave::SetInt("AD_IS_FIRST_OPEN", *c.storedFirstOpen);
        AdBundle bundle(PacingSettings(c.coolDown));
        for (const Request& r : c.requests) {
            bundle.RunUntil(r.at);
            SCOPED_TRACE(r.at);
            if (r.act == Act::Rewarded) {
                AdManager::ShowRewardAD("FreeUpgrade", nullptr, nullptr);
                continue;
            }
            const int before = bundle.Manager().InterstitialAdCount();
            AdManager::ShowInterstitialAD();
            EXPECT_EQ(bundle.Manager().InterstitialAdCount() - before, r.shown ? 1 : 0);
            bundle.Step();  // a shown interstitial of no length closes in the next frame
        }
    }
}

TEST(PacingTest, TheFirstLaunchSpendsTheFirstOpenMarker) {
    FreshStore();
    {
        AdBundle first(PacingSettings(true));
        EXPECT_FLOAT_EQ(first.Manager().cutdownOpenTime, 30);
        EXPECT_FALSE(first.Manager().IsFirstOpen());
        EXPECT_EQ(LocalSave::GetInt("AD_IS_FIRST_OPEN", 0), -1);
    }
    AdBundle second(PacingSettings(true));
    EXPECT_FLOAT_EQ(second.Manager().cutdownOpenTime, 20);
    EXPECT_EQ(LocalSave::GetInt("AD_IS_FIRST_OPEN", 0), -1);
}

// Without the cool-down the marker is read and written back, never spent.
TEST(PacingTest, WithoutTheCoolDownTheFirstOpenMarkerStays) {
    FreshStore();
    AdBundle bundle(PacingSettings(false));
    EXPECT_TRUE(bundle.Manager().IsFirstOpen());
    EXPECT_EQ(LocalSave::GetInt("AD_IS_FIRST_OPEN", 0), 1);
    EXPECT_FLOAT_EQ(bundle.Manager().cutdownOpenTime, 0);
}

// An interstitial that is due but not loaded is reported at most once per 5 s, and stays due.
TEST(PacingTest, AnInterstitialDueButNotLoadedIsReportedThrottled) {
    FreshStore();
    SDKBundle::Settings settings = PacingSettings(false);
    settings.localNetwork.fillRate = 0;
    AdBundle bundle(settings);
    bundle.RunUntil(1);
    for (double at : {1.0, 2.0, 5.9, 6.1, 7.0}) {
        bundle.RunUntil(at);
        AdManager::ShowInterstitialAD();
    }
    EXPECT_EQ(bundle.Events(), (std::vector<std::string>{"ad_Total_Interstitial_Not_Load", "ad_Total_Interstitial_Not_Load"}));
    EXPECT_TRUE(bundle.Manager().isReadyInterTime);
    EXPECT_EQ(bundle.Manager().InterstitialAdCount(), 0);
    bundle.Network().Settings().fillRate = 1;
    bundle.RunUntil(10);  // the next load brings one
    AdManager::ShowInterstitialAD();
    EXPECT_EQ(bundle.Manager().InterstitialAdCount(), 1);
}

}  // namespace
