// A new game played through taps on the real windows: loading, the first tentacles, the merge, the
// map and a new world, the ad tip and the rating prompt.
#include "tests/ui/windows/WindowsFixture.h"

#include "framework/save/LocalSave.h"

using namespace windowtest;

namespace {

// Plays the opening of a game by tapping real buttons and stepping game time, then reads windows,
// labels, model values and saved keys back. Every test begins with a fresh boot, and most go on to
// the free first Add and close the window that presents it. After that, gold is set in the model
// instead of earned, so a test can stand just below or exactly at a price. BuyTenAdds takes two of
// the tests to the rating prompt, where one answers no and the other yes. An ASSERT inside a
// helper ends only that helper, which is why the helpers return void.
class NewGame : public WindowsTest {
protected:
    // From a new game to the tenth Add of world 1 (three Expands make room for ten tentacles).
    void BuyTenAdds() {
        BootToMain();
        Buy(kAdd);
        CloseNewTentacleWindow();
        SetGold(1e9);
        // Expand starts at level 1, so three purchases reach level 4.
        for (int i = 0; i < 3; ++i) Buy(kExpand);
        ASSERT_EQ(Level(UpgradeType::Expand), 4);
        // The free first Add counts too: 1 + 8 = 9, one short of the prompt.
        for (int i = 0; i < 8; ++i) Buy(kAdd);
        EXPECT_FALSE(IsOpen("RateWindow")) << "nine Adds";
        Buy(kAdd);
        ASSERT_EQ(Level(UpgradeType::Add), 10);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("RateWindow"); }, 1));
        // Lets the window settle, since both callers tap one of its buttons next.
        game.RunSeconds(0.4);
    }
};

TEST_F(NewGame, LoadingShowsAtLeastASecondThenTheMainScreen) {
    game.Step();
    EXPECT_TRUE(IsOpen("LoadingWindow"));
    game.RunSeconds(0.9);
    EXPECT_TRUE(IsOpen("LoadingWindow"));
    EXPECT_FALSE(IsOpen("MainWindow"));
    // The two waits bracket the minimum: still loading at about 0.9 s, finished at about 1.1 s.
    game.RunSeconds(0.2);
    EXPECT_FALSE(IsOpen("LoadingWindow"));
    EXPECT_TRUE(IsOpen("TopDataWindow"));
    EXPECT_TRUE(IsOpen("MainWindow"));
    EXPECT_EQ(TextAt("Win_TopDataWindow/Root/imgBG/txtMoney"), "0");
}

TEST_F(NewGame, FirstAddIsFreeAndPresentsLevelOne) {
    BootToMain();
    EXPECT_EQ(TextAt("Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade/Text"), "0");
    Buy(kAdd);
    EXPECT_EQ(Level(UpgradeType::Add), 1);
    EXPECT_EQ(Gold(), 0);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("NewTentacleWindow"); }, 2));
    EXPECT_EQ(TextAt("Win_NewTentacleWindow/Root/BG/Image/Text"), "Grasping force：5kg");
    EXPECT_TRUE(Shown("Win_NewTentacleWindow/Root/Model/tentacle/Skin/Lv1"));
    EXPECT_FALSE(Shown("Win_NewTentacleWindow/Root/Model/tentacle/Skin/Lv2"));
    EXPECT_EQ(LocalSave::GetInt("CurLevel"), 1);

    // Counted just before closing, so skips logged earlier don't matter and only the one caused by
    // the close is measured.
    const int skippedBefore = game.Log().Count("interstitial skipped");
    CloseNewTentacleWindow();
    EXPECT_EQ(game.Log().Count("interstitial skipped"), skippedBefore + 1) << "closing asks for an interstitial";
}

TEST_F(NewGame, ThreeAddsAndAMergePresentTheMergeThenLevelTwo) {
    BootToMain();
    Buy(kAdd);
    CloseNewTentacleWindow();
    // Plenty of gold, so only the size of the hole can stop the Adds.
    SetGold(1e6);
    for (int i = 0; i < 3; ++i) Buy(kAdd);
    game.RunSeconds(1.0);
    EXPECT_FALSE(IsOpen("NewTentacleWindow")) << "level 1 was presented already";
    // 1 + 3 = 4 tentacles fill the unexpanded hole, so MAX replaces the price although the gold
    // would suffice.
    EXPECT_EQ(TextAt("Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade/Text"), "MAX") << "the hole holds four";
    EXPECT_FALSE(Interactable(kAdd));
    ASSERT_TRUE(Shown(kMerge)) << "three equal tentacles can merge";

    Buy(kMerge);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("SynthesisWindow"); }, 1));
    EXPECT_TRUE(Shown("Win_SynthesisWindow/Root/MergeBG/T1/Tentacle/Tentacle/Skin/Lv1"));
    // The merge window must give way to the presentation; level 2 has not been shown before, so it
    // gets one.
    ASSERT_TRUE(RunUntil([&] { return IsOpen("NewTentacleWindow"); }, 4));
    EXPECT_FALSE(IsOpen("SynthesisWindow"));
    EXPECT_EQ(TextAt("Win_NewTentacleWindow/Root/BG/Image/Text"), "Grasping force：10kg");
    EXPECT_TRUE(Shown("Win_NewTentacleWindow/Root/Model/tentacle/Skin/Lv2"));
    CloseNewTentacleWindow();
    EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
}

TEST_F(NewGame, MapBuysWorldTwoAndTravelsThroughLoading) {
    BootToMain();
    Buy(kAdd);
    CloseNewTentacleWindow();
    // One short of the 100000 that the label shortens to 100K.
    SetGold(99999);
    ASSERT_TRUE(game.Tap(kMapButton));
    game.RunSeconds(0.5);
    ASSERT_TRUE(IsOpen("MapWindow"));
    const std::string world1 = "Win_MapWindow/Root/outline/BG/WorldPanel/World1/";
    const std::string world2 = "Win_MapWindow/Root/outline/BG/WorldPanel/World2/";
    EXPECT_TRUE(Shown(world1 + "imgYes"));
    EXPECT_FALSE(Shown(world1 + "btnUnlock"));
    EXPECT_FALSE(Shown(world2 + "imgYes"));
    ASSERT_TRUE(Shown(world2 + "btnUnlock"));
    EXPECT_EQ(TextAt(world2 + "btnUnlock/txtMoney"), "100K");
    EXPECT_FALSE(Interactable(world2 + "btnUnlock")) << "grey while not affordable";
    // The tap must still land on the grey button, so the proof that nothing was bought is the
    // unchanged world.
    ASSERT_TRUE(game.Tap(world2 + "btnUnlock"));
    EXPECT_EQ(WorldMgr::Instance().currentWorldID(), 1) << "a disabled buy button does nothing";

    // No frame is stepped before the next check: the button has to react to the change of gold
    // itself.
    SetGold(100000);
    EXPECT_TRUE(Interactable(world2 + "btnUnlock"));
    ASSERT_TRUE(game.Tap(world2 + "btnUnlock"));
    EXPECT_EQ(WorldMgr::Instance().currentWorldID(), 2);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(LocalSave::GetBool("World_2_Unlock"));
    EXPECT_TRUE(IsOpen("LoadingWindow"));
    EXPECT_FALSE(IsOpen("MapWindow"));
    EXPECT_FALSE(IsOpen("MainWindow"));
    // Travelling keeps the same minimum of a second: loading still shows after 0.9 s and must be
    // over within another 0.5 s.
    game.RunSeconds(0.9);
    EXPECT_TRUE(IsOpen("LoadingWindow"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("MainWindow"); }, 0.5));
    // Add was already bought in world 1, so a price of 0 shows that upgrade levels belong to a
    // world.
    EXPECT_EQ(TextAt("Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade/Text"), "0") << "world 2 starts afresh";
}

TEST_F(NewGame, AdButtonWithoutALoadedAdShowsTheTip) {
    Network().Settings().fillRate = 0;  // the first load, under way, brings nothing
    BootToMain();
    Buy(kAdd);
    CloseNewTentacleWindow();
    UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Merge)->SetLevel(1);  // free levels need a merge
    SetGold(0);
    ASSERT_TRUE(Shown(kAddAD)) << "an upgrade bought before, not affordable: the free level for an ad";
    // As long as a rewarded ad is given to load elsewhere in these tests, so the tip is not just
    // the result of tapping too soon.
    game.RunSeconds(2.5);
    ASSERT_TRUE(game.Tap(kAddAD));
    game.RunSeconds(0.4);
    EXPECT_TRUE(IsOpen("VexaMsgTipWindow"));
    EXPECT_EQ(TextAt("Win_VexaMsgTipWindow/Root/imgBG/txtTitle"), "Please wait, AD not ready");
    EXPECT_EQ(Level(UpgradeType::Add), 1) << "no ad, no upgrade";
    game.RunSeconds(2.5);
    EXPECT_FALSE(IsOpen("VexaMsgTipWindow")) << "the tip closes by itself";
}

TEST_F(NewGame, TenthAddInWorldOneOpensTheRatingWindowOnce) {
    BuyTenAdds();
    ASSERT_TRUE(game.Tap("Win_RateWindow/Root/BG/btnNo"));
    game.RunSeconds(0.4);
    EXPECT_FALSE(IsOpen("RateWindow"));
    SetGold(1e9);
    // Ten tentacles fill the hole at Expand level 4, so an eleventh Add needs one more Expand.
    Buy(kExpand);
    Buy(kAdd);
    game.RunSeconds(0.5);
    EXPECT_EQ(Level(UpgradeType::Add), 11);
    EXPECT_FALSE(IsOpen("RateWindow")) << "asked once";
    EXPECT_EQ(game.Log().Count("rating prompt asked"), 0) << "no means no";
}

TEST_F(NewGame, RatingWindowYesAsksTheStoresPrompt) {
    BuyTenAdds();
    ASSERT_TRUE(game.Tap("Win_RateWindow/Root/BG/btnYes"));
    game.RunSeconds(0.4);
    EXPECT_FALSE(IsOpen("RateWindow"));
    EXPECT_TRUE(game.Log().Contains("rating prompt asked (com.aar.rate.RateUtils.ShowRate)"));
}

}  // namespace
