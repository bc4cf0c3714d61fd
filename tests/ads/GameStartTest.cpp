// The bundle inside the whole game, as players start it: shipped settings, the consent step, the
// ad manager on its own node, the game's calls reaching it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "ads/SDKBundle.h"
#include "ads/vexa/AdManager.h"
#include "ads/vexa/AnalyticsLog.h"
#include "framework/save/LocalSave.h"
#include "model/UpgradeMgr.h"
#include "engine/platform/Loops.h"
#include "engine/store/Store.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace {

TEST(GameStartTest, AFirstLaunchUsesTheOpeningCoolDownAndSpendsTheMarker) {
    GameHarness game;
    game.Step();
    EXPECT_EQ(LocalSave::GetInt("AD_IS_FIRST_OPEN", 0), -1);
    EXPECT_EQ(LocalSave::GetInt("VEXA_AD_CONSENT", -1), 1);
    Vexa::AdManager& manager = Vexa::AdManager::Instance();
    EXPECT_EQ(manager.GetNode()->Name(), "AdManager");
    EXPECT_EQ(game.Scene().Root(0)->Name(), "Launch");  // the game's start-up still comes first
    game.RunSeconds(10);
    AdManager::ShowInterstitialAD();
    EXPECT_EQ(manager.InterstitialAdCount(), 0);
    EXPECT_TRUE(game.Log().Contains("interstitial skipped"));
    EXPECT_EQ(game.Session().Report()["analyticsFile"], nullptr);  // the harness keeps events in memory
}

// The Expand purchase reports the hole upgrade with the world and the new level.
TEST(GameStartTest, AnExpandPurchaseReportsTheHoleUpgrade) {
    GameHarness game;
    game.Step();
    auto& analytics = dynamic_cast<Vexa::AnalyticsLog&>(SDKBundle::Analytics());
    UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Expand)->OnUpgrade(true);
    EXPECT_EQ(analytics.Count("analytics", "HoleUpgrade:1:2"), 1);
}

// Headless ads last no time: a rewarded request completes and rewards within a few frames.
TEST(GameStartTest, ARewardedRequestIsRewardedWhileTheWorldRuns) {
    GameHarness game;
    game.RunSeconds(3);  // the shipped network loads in 2 s
    ASSERT_TRUE(AdManager::IsRewardADReady());
    int done = 0;
    AdManager::ShowRewardAD("FreeUpgrade", [&done] { ++done; }, nullptr);
    const long long before = game.Session().Report()["frames"];
    game.RunSeconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(game.Session().Report()["frames"].get<long long>() - before, 30);
}

// The game's own session on a file: each frame's events reach analytics.jsonl with the frame's save.
TEST(GameStartTest, EventsReachTheAnalyticsFileAtTheEndOfTheFrame) {
    const TempDir folder;
    SessionSetup setup;
    setup.dataRoot = GAME_SOURCE_DATA_DIR;
    setup.store = engine::Store::OpenFile(folder / "save.db");
    setup.analyticsFile = folder / "analytics.jsonl";
    GameSession session(std::move(setup));
    session.StepFrame(engine::kFixedStep);
    EXPECT_EQ(session.Report()["analyticsFile"], (folder / "analytics.jsonl").string());
    UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Expand)->OnUpgrade(true);
    EXPECT_EQ(ReadBytes(folder / "analytics.jsonl"), "");
    session.StepFrame(engine::kFixedStep);
    const nlohmann::json line = nlohmann::json::parse(ReadBytes(folder / "analytics.jsonl"));
    EXPECT_EQ(line["event"], "HoleUpgrade:1:2");
    EXPECT_EQ(line["args"], nlohmann::json::array({1, 2}));
}

}  // namespace
