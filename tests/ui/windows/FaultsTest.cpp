// Faults of the windows and of the save, each played where a player meets it.
#include "tests/ui/windows/WindowsFixture.h"

#include <memory>

#include "ads/AdManager.h"
#include "engine/store/MemoryStore.h"
#include "framework/save/LocalSave.h"
#include "model/ADTimeMgr.h"
#include "ui/windows/UpgradePanel.h"

using namespace windowtest;

namespace {

class WindowFaults : public WindowsTest {};

// A bonus asked for while nothing earns yet reports itself gone, so the next one comes a minute later
// instead of never.
TEST_F(WindowFaults, BonusWithoutIncomeLetsTheTimerCountAgain) {
    BootToMain();
    ASSERT_EQ(WorldMgr::Instance().FactorysPerSecondIncome(), 0);
    game.RunSeconds(61);
    EXPECT_FALSE(Shown("Win_MainWindow/Root/FlyReward"));
    EXPECT_FALSE(ADTimeMgr::Instance().IsShowFly()) << "the timer must count toward the next bonus";

    Buy(kAdd);
    CloseNewTentacleWindow();
    ASSERT_GT(WorldMgr::Instance().FactorysPerSecondIncome(), 0);
    EXPECT_TRUE(RunUntil([&] { return Shown("Win_MainWindow/Root/FlyReward"); }, 61));
}

// Gold keeps coming in while an ad plays; the level the player watched it for stays free.
TEST_F(WindowFaults, UpgradeBoughtWithAnAdIsFreeEvenIfTheGoldArrivedMeanwhile) {
    BootToMain();
    Buy(kAdd);
    CloseNewTentacleWindow();
    UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Merge)->SetLevel(1);
    SetGold(0);
    game.RunSeconds(2.5);  // the rewarded ad loads
    ASSERT_TRUE(Shown(kAddAD));
    const double price = UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Add)->cost;

    ASSERT_TRUE(game.Tap(kAddAD));
    SetGold(price + 50);  // the catches of the ad's length
    game.RunSeconds(0.5);
    EXPECT_EQ(Level(UpgradeType::Add), 2);
    EXPECT_EQ(Gold(), price + 50) << "the purchase an ad was watched for is free";
}

// The free level's reward comes a moment after the ad: an item that has gone by then takes nothing,
// one that is still there takes it.
TEST_F(WindowFaults, AdRewardArrivingAfterItsItemHasGoneDoesNothing) {
    BootToMain();
    Buy(kAdd);
    CloseNewTentacleWindow();
    UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Merge)->SetLevel(1);
    SetGold(0);
    for (const bool itemLives : {true, false}) {
        SCOPED_TRACE(itemLives ? "the item lives" : "the item has gone");
        game.RunSeconds(2.5);  // the rewarded ad loads
        ASSERT_TRUE(AdManager::IsRewardADReady());
        const int level = Level(UpgradeType::Add);
        auto item = std::make_unique<UpgradeItem>(game.Session().Scene().CreateNode("LateItem"));
        item->SetData(UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Add));
        ASSERT_EQ(item->state, UpgradeState::AD);
        item->OnUpgradeClick();
        if (!itemLives) item.reset();
        game.RunSeconds(1);
        EXPECT_EQ(Level(UpgradeType::Add), level + (itemLives ? 1 : 0));
        if (item) item->ClearData();
    }
}

// The per-world presentation level is read for the world it belongs to: a new world records its own
// first tentacle and reports it, and no world's key receives another world's level.
TEST_F(WindowFaults, NewTentacleLevelIsKeptPerWorldAcrossAChangeOfWorld) {
    BootToMain();
    Buy(kAdd);
    CloseNewTentacleWindow();
    SetGold(1e6);
    for (int i = 0; i < 3; ++i) Buy(kAdd);
    Buy(kMerge);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("NewTentacleWindow"); }, 4));
    CloseNewTentacleWindow();
    ASSERT_EQ(LocalSave::GetInt("World_1_CurWorldLevel"), 2);

    WorldMgr::Instance().ChangeWorld(2);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("MainWindow"); }, 2));
    game.RunSeconds(0.5);
    Buy(kAdd);
    game.RunSeconds(1);
    EXPECT_FALSE(IsOpen("NewTentacleWindow")) << "level 1 was presented in world 1";
    EXPECT_EQ(LocalSave::GetInt("World_2_CurWorldLevel"), 1);
    EXPECT_EQ(AnalyticsCount("UnlockTentacle:2:1"), 1);

    WorldMgr::Instance().ChangeWorld(1);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("MainWindow"); }, 2));
    EXPECT_EQ(LocalSave::GetInt("World_1_CurWorldLevel"), 2) << "world 1 keeps its own level";
}

}  // namespace

// A save with a value that cannot be read: it is set aside and the player is told over the game for
// a few seconds, once; the rest of the progress plays on.
TEST(DamagedSave, IsToldOverTheGameForAFewSecondsOnce) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetString("Gold", "4x#");
    store->SetInt("World_1_Expand_Level", 3);
    GameHarness game(1, std::move(store));
    const auto isOpen = [](std::string_view name) {
        const auto& open = WindowMgr::Instance().openList;
        return std::find(open.begin(), open.end(), name) != open.end();
    };
    game.RunSeconds(1.2);
    ASSERT_TRUE(isOpen("MainWindow"));
    ASSERT_TRUE(isOpen("VexaMsgTipWindow"));
    const engine::Node* title = UiQuery::Find("Win_VexaMsgTipWindow/Root/imgBG/txtTitle");
    ASSERT_NE(title, nullptr);
    std::string shown = title->GetComponent<engine::Text>()->GetText();
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, "Part of your save could not be read; a copy is kept. The rest of your progress is here.");
    EXPECT_EQ(UpgradeMgr::Instance().GetLevel(UpgradeType::Expand), 3);
    game.RunSeconds(3);
    EXPECT_TRUE(isOpen("VexaMsgTipWindow")) << "a few seconds, not a tip's 1.5";
    game.RunSeconds(2);
    EXPECT_FALSE(isOpen("VexaMsgTipWindow"));

    WorldMgr::Instance().ChangeWorld(2);  // the loading screen again
    game.RunSeconds(1.5);
    ASSERT_TRUE(isOpen("MainWindow"));
    EXPECT_FALSE(isOpen("VexaMsgTipWindow")) << "told once";
}
