// The main path of each window through taps: the flying bonus and its offer, the free-tentacle offer,
// the guide finger, the upgrade buttons' looks, the boost bars, the tip's early close.
#include "tests/ui/windows/WindowsFixture.h"

#include "model/ADTimeMgr.h"
#include "model/ModelTypes.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "ui/windows/VexaMsgTipWindow.h"

using namespace windowtest;

namespace {

// Follows each window from what brings it up to the effect it leaves behind, read from labels,
// node visibility and the model. Tests of the bonus and the free-tentacle offer first buy a
// tentacle, because the bonus stays away while nothing earns. Waits are part of each path: a bonus
// finishes its entry move and a window gets time to open before the next tap. Checks on exact
// balances run before any tentacle is bought, so no income can disturb them. The last test uses
// the plain fixture and builds the windows one by one, then searches the log for errors.
constexpr const char* kBonus = "Win_MainWindow/Root/FlyReward/Button";

class WindowPaths : public WindowsTest {
protected:
    // The first tentacle bought and presented: the world earns from now on.
    void FirstTentacle() {
        BootToMain();
        Buy(kAdd);
        CloseNewTentacleWindow();
    }
    // A level-3 tentacle beside the first one, granted the way an ad grants one.
    void GrantLevelThree() {
        // Sent as a message, so neither gold nor merges are needed. Level 3 is new to the player,
        // so its presentation opens and has to be closed before the test goes on.
        Send::SendMsg(SendType::FloorUnlock, {Arg{3}});
        CloseNewTentacleWindow();
    }
    // The bonus comes after about a minute of counting; 62 s leaves a little room, and false means
    // it never showed.
    bool WaitForBonus() { return RunUntil([&] { return Shown(kBonus); }, 62); }
};

TEST_F(WindowPaths, BonusWithBothBoostsRunningOffersFreeCashAndFliesCoins) {
    FirstTentacle();
    // With both boosts running, cash is the one offer left, which makes the outcome certain. A
    // boost lasts about three minutes, so both outlive the wait of at most 62 s.
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::Boost)});
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::DoubleProfit)});
    ASSERT_TRUE(WaitForBonus());
    EXPECT_TRUE(Shown("Win_MainWindow/Root/FlyReward/Button/fly/Bonus_3"));
    EXPECT_FALSE(Shown("Win_MainWindow/Root/FlyReward/Button/fly/Bonus_1"));
    game.RunSeconds(2.5);  // its entry move
    ASSERT_TRUE(game.Tap(kBonus));
    game.RunSeconds(0.5);
    ASSERT_TRUE(IsOpen("ADWindow"));
    EXPECT_FALSE(Shown(kBonus)) << "a tapped bonus is gone";
    EXPECT_FALSE(ADTimeMgr::Instance().IsShowFly());
    EXPECT_EQ(TextAt("Win_ADWindow/Root/BG/Title/txtTitle"), "FREE CASH");
    // Five minutes of the current income: at 2 per second the offer would be 600.
    const double reward = WorldMgr::Instance().FactorysPerSecondIncome() * 300;
    EXPECT_EQ(TextAt("Win_ADWindow/Root/BG/imgBG/imgCoin/txtCount"), ToolMgr::Instance().ACNum(reward, false, 3));
    EXPECT_FALSE(Shown("Win_ADWindow/Root/BG/btnBoost"));
    const double before = Gold();
    ASSERT_TRUE(game.Tap("Win_ADWindow/Root/BG/btnCollect"));
    game.RunSeconds(0.3);
    EXPECT_FALSE(IsOpen("ADWindow"));
    // At least, not exactly: the tentacle may earn more while the window closes.
    EXPECT_GE(Gold(), before + reward);
    const engine::Node* coins = UiQuery::Find("Win_TopDataWindow/Root/fxFly");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->ChildCount(), 10) << "ten coins fly to the gold bar";
}

TEST_F(WindowPaths, BonusOfferStartsItsBoostAndTheBarCountsDown) {
    FirstTentacle();
    ASSERT_TRUE(WaitForBonus());
    game.RunSeconds(2.5);
    ASSERT_TRUE(game.Tap(kBonus));
    game.RunSeconds(0.5);
    ASSERT_TRUE(IsOpen("ADWindow"));
    const std::string title = TextAt("Win_ADWindow/Root/BG/Title/txtTitle");
    struct Offer { const char* title; const char* button; const char* bar; };
    // Without running boosts the offer isn't fixed, so the test reads the title and follows the
    // matching row. Cash has no bar because it is paid at once and nothing counts down.
    const Offer offers[] = {{"SPEED BOOST", "btnBoost", "speed"}, {"DOUBLE INCOME", "btnDoubleIncome", "income"},
                            {"FREE CASH", "btnCollect", nullptr}};
    for (const Offer& offer : offers) {
        if (title != offer.title) continue;
        ASSERT_TRUE(game.Tap(std::string("Win_ADWindow/Root/BG/") + offer.button));
        // Long enough to cross one of the bar's once-a-second redraws.
        game.RunSeconds(1.3);
        EXPECT_FALSE(IsOpen("ADWindow"));
        if (!offer.bar) return;
        const std::string bar = std::string("Win_MainWindow/Root/TimePanel/") + offer.bar;
        ASSERT_TRUE(Shown(bar));
        // Only the first four characters are compared, so 02:59 and 02:58 both pass: about 180 -
        // 1.3 s remain.
        EXPECT_EQ(TextAt(bar + "/txtTime").substr(0, 4), "02:5") << "redrawn once a second";
        return;
    }
    // Reached only when no row matched, since a matching row returns from the test.
    FAIL() << "unknown offer " << title;
}

TEST_F(WindowPaths, FreeTentacleOfferGrantsTheLevelBelowTheStrongest) {
    FirstTentacle();
    GrantLevelThree();
    const char* offer = "Win_MainWindow/Root/ADUnlockBG/imgProgress/btnFree";
    ASSERT_TRUE(RunUntil([&] { return Shown(offer); }, 125)) << "the offer comes 120 s after start-up";
    ASSERT_TRUE(game.Tap(offer));
    game.RunSeconds(0.5);
    ASSERT_TRUE(IsOpen("ADFreeWindow"));
    // The strongest tentacle is level 3, so the offer is 3 - 1 = 2, and the model on show must
    // wear the same level.
    EXPECT_EQ(TextAt("Win_ADFreeWindow/Root/BG/txtDesc"), "Gain level 2 tentacle");
    EXPECT_TRUE(Shown("Win_ADFreeWindow/Root/Model/tentacle/Skin/Lv2"));
    EXPECT_FALSE(Shown("Win_ADFreeWindow/Root/Model/tentacle/Skin/Lv3"));
    // Taken before the ad, so the check is for exactly one more tentacle, however many there were.
    const int before = WorldMgr::Instance().GetCurrentWorldInfo()->FloorUnlockNumCheck();
    ASSERT_TRUE(game.Tap("Win_ADFreeWindow/Root/BG/btnAD"));
    game.RunSeconds(0.6);
    EXPECT_FALSE(IsOpen("ADFreeWindow"));
    EXPECT_EQ(WorldMgr::Instance().GetCurrentWorldInfo()->FloorUnlockNumCheck(), before + 1);
    EXPECT_FALSE(Shown(offer)) << "the offer is withdrawn once taken";
}

TEST_F(WindowPaths, FingerGuidesToTheFirstAffordableUpgradeInWorldOne) {
    BootToMain();
    // The pointer is read again after the purchase, so the finger has to be hidden then, not
    // destroyed.
    const engine::Node* finger = UiQuery::Find("Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade/Finger");
    ASSERT_NE(finger, nullptr) << "the free first Add is pointed at";
    EXPECT_TRUE(finger->ActiveSelf());
    Buy(kAdd);
    EXPECT_FALSE(finger->ActiveSelf()) << "pressing the button hides the finger";
    CloseNewTentacleWindow();
    SetGold(100);  // the Income price in world 1
    // Found under Income only if the finger has been put there, and without a frame stepped since
    // the gold changed.
    EXPECT_NE(UiQuery::Find("Win_MainWindow/Root/UpgradePanel/Income/btnUpgrade/Finger"), nullptr);
}

TEST_F(WindowPaths, UpgradeButtonsShowPriceColourAndMax) {
    BootToMain();
    const std::string income = "Win_MainWindow/Root/UpgradePanel/Income/";
    EXPECT_EQ(TextAt(income + "btnUpgrade/Text"), "100");
    EXPECT_EQ(TextAt(income + "imgBG/imgIncome/txtMul"), "X1");
    EXPECT_FALSE(Interactable(income + "btnUpgrade")) << "grey and disabled below the price";
    EXPECT_TRUE(Shown(income + "btnUpgrade/coin")) << "a price has its coin";
    EXPECT_FALSE(Shown(income + "btnAD")) << "never bought: no ad offer";
    // Exactly the price is enough, and the purchase then leaves 0.
    SetGold(100);
    EXPECT_TRUE(Interactable(income + "btnUpgrade"));
    Buy(income + "btnUpgrade");
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(TextAt(income + "imgBG/imgIncome/txtMul"), "X2");

    SetGold(1e12);
    // From level 1, seven purchases reach 8, the last level; gold is ample, so the disabled button
    // can only mean MAX.
    for (int i = 0; i < 7; ++i) Buy(kExpand);
    EXPECT_EQ(Level(UpgradeType::Expand), 8);
    EXPECT_EQ(TextAt("Win_MainWindow/Root/UpgradePanel/Expand/btnUpgrade/Text"), "MAX");
    EXPECT_FALSE(Shown("Win_MainWindow/Root/UpgradePanel/Expand/btnUpgrade/coin")) << "MAX is no price";
    EXPECT_FALSE(Interactable(kExpand));
}

TEST_F(WindowPaths, TipTappedEarlyClosesHalfASecondLater) {
    BootToMain();
    auto* tip = VexaMsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    tip->ShowTip("Please wait, AD not ready");
    game.RunSeconds(0.2);
    ASSERT_TRUE(game.Tap("Win_VexaMsgTipWindow/Root/btnClose"));
    // The checks bracket the half second: still open 0.4 s after the tap, gone at 0.6 s.
    game.RunSeconds(0.4);
    EXPECT_TRUE(IsOpen("VexaMsgTipWindow")) << "its closing animation plays";
    game.RunSeconds(0.2);
    EXPECT_FALSE(IsOpen("VexaMsgTipWindow"));
}

}  // namespace

namespace {

// Every window's template builds without a single complaint: no unknown field, no missing child.
TEST_F(WindowsTest, EveryWindowTemplateLoadsCleanly) {
    BootToMain();
    for (const char* name : {"LoadingWindow", "TopDataWindow", "MainWindow", "MapWindow", "ADWindow", "ADFreeWindow",
                             "NewTentacleWindow", "SynthesisWindow", "VexaMsgTipWindow", "RateWindow"})
        EXPECT_NE(WindowMgr::Instance().GetWindow(name), nullptr) << name;
    // A window can be built and still have logged a complaint, so a non-null result alone is not
    // enough.
    for (const engine::LogLine& line : game.Log().Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
