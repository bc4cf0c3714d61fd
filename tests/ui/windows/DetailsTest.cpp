// Details of the windows a player notices at once, each played through the real UI: the stored gold
// on the top bar, where the merge window asks for an interstitial, the free-tentacle offer and its
// ring, the boost bars, the flying bonus's choice, the guide finger, the map at exactly the price, the
// "MAX" label, and a frame's analytics on disk with the frame.
#include "tests/ui/windows/WindowsFixture.h"

#include <set>

#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/Send.h"
#include "framework/tools/ToolMgr.h"
#include "model/ADTimeMgr.h"
#include "model/ModelTypes.h"
#include "tests/support/TempDir.h"
#include "ui/windows/MainWindow.h"

using namespace windowtest;

namespace {

constexpr const char* kOffer = "Win_MainWindow/Root/ADUnlockBG/imgProgress/btnFree";
constexpr const char* kAddFinger = "Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade/Finger";
constexpr const char* kIncomeFinger = "Win_MainWindow/Root/UpgradePanel/Income/btnUpgrade/Finger";

class WindowDetails : public WindowsTest {
protected:
    void FirstTentacle() {
        BootToMain();
        Buy(kAdd);
        CloseNewTentacleWindow();
    }
    int InterstitialRequests() const { return game.Log().Count("interstitial skipped"); }
    static float Fill(std::string_view path) { return UiQuery::Find(path)->GetComponent<engine::Image>()->FillAmount(); }
    static engine::Vec2 Placed(std::string_view path) {
        return UiQuery::Find(path)->GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
};

TEST(TopBar, ShowsTheStoredGoldWhenItOpens) {
    auto save = std::make_unique<engine::MemoryStore>();
    save->SetString("Gold", "12345678");
    GameHarness game(1, std::move(save));
    game.RunSeconds(2);
    ASSERT_TRUE(UiQuery::Find("Win_TopDataWindow/Root/imgBG/txtMoney"));
    const auto* text = UiQuery::Find("Win_TopDataWindow/Root/imgBG/txtMoney")->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), ToolMgr::Instance().ACNum(12345678, false, 3));
}

// A merge that makes a new level opens the new-tentacle window, which asks for the interstitial as it
// closes; an ordinary merge asks for it itself.
TEST_F(WindowDetails, MergeAsksForAnInterstitialOnlyWhenItBringsNoNewLevel) {
    FirstTentacle();
    SetGold(1e6);
    for (int i = 0; i < 3; ++i) Buy(kAdd);
    int requests = InterstitialRequests();
    Buy(kMerge);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("NewTentacleWindow"); }, 4));
    EXPECT_EQ(InterstitialRequests(), requests) << "no ad over the new-tentacle window";
    CloseNewTentacleWindow();

    for (int i = 0; i < 2; ++i) Buy(kAdd);
    requests = InterstitialRequests();
    Buy(kMerge);  // three level-1 tentacles again: a level 2, which the player has seen
    ASSERT_TRUE(RunUntil([&] { return !IsOpen("SynthesisWindow") && InterstitialRequests() > requests; }, 5));
    EXPECT_FALSE(IsOpen("NewTentacleWindow"));
    EXPECT_EQ(InterstitialRequests(), requests + 1);
}

// The offer gives a tentacle one level below the strongest: with a level 2 at most it would give a
// level 1, which Add sells. Once shown, its ring empties over the offer's minute.
TEST_F(WindowDetails, FreeTentacleOfferWaitsForLevelThreeAndItsRingDrains) {
    FirstTentacle();
    Send::SendMsg(SendType::FloorUnlock, {Arg{2}});
    CloseNewTentacleWindow();
    EXPECT_FALSE(RunUntil([&] { return Shown(kOffer); }, 125)) << "offered a level-1 tentacle";
    Send::SendMsg(SendType::FloorUnlock, {Arg{3}});
    CloseNewTentacleWindow();
    ASSERT_TRUE(Shown(kOffer)) << "the offer's wait is over: a level 3 brings it at once";
    const std::string ring = "Win_MainWindow/Root/ADUnlockBG/imgProgress";
    game.RunSeconds(1);
    const float early = Fill(ring);
    game.RunSeconds(20);
    EXPECT_LT(Fill(ring), early - 0.25f) << "the ring drains as the offer runs out";
}

TEST_F(WindowDetails, BothBoostBarsShowOneAboveTheOther) {
    FirstTentacle();
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::Boost)});
    Send::SendMsg(SendType::OnStartADTime, {EnumArg(ADType::DoubleProfit)});
    game.RunSeconds(0.5);
    const std::string speed = "Win_MainWindow/Root/TimePanel/speed", income = "Win_MainWindow/Root/TimePanel/income";
    ASSERT_TRUE(Shown(speed) && Shown(income));
    EXPECT_NE(Placed(speed).y, Placed(income).y);
    EXPECT_EQ(Placed(speed).x, Placed(income).x);
}

// The bonus never offers a boost that already runs; one draw could hide that, two hundred cannot.
TEST_F(WindowDetails, FlyingBonusNeverOffersABoostThatRuns) {
    FirstTentacle();
    struct Case {
        std::vector<ADType> running;
        std::set<std::string> looks;  // all of these and no other over the draws
    };
    const Case cases[] = {{{}, {"Bonus_1", "Bonus_2", "Bonus_3"}},
                          {{ADType::DoubleProfit}, {"Bonus_2", "Bonus_3"}},
                          {{ADType::Boost}, {"Bonus_1", "Bonus_3"}}};
    ADTimeMgr& timers = ADTimeMgr::Instance();
    for (const Case& c : cases) {
        timers.DoubleIncome = std::find(c.running.begin(), c.running.end(), ADType::DoubleProfit) != c.running.end();
        timers.Boost = std::find(c.running.begin(), c.running.end(), ADType::Boost) != c.running.end();
        std::set<std::string> seen;
        for (int draw = 0; draw < 200; ++draw) {
            Send::SendMsg(SendType::ShowFlyReward);
            for (const char* look : {"Bonus_1", "Bonus_2", "Bonus_3"})
                if (Shown(std::string("Win_MainWindow/Root/FlyReward/Button/fly/") + look)) seen.insert(look);
        }
        EXPECT_EQ(seen, c.looks) << c.running.size() << " running";
    }
}

TEST_F(WindowDetails, FingerStaysOnItsButtonAndNeverGuidesInWorldTwo) {
    BootToMain();
    ASSERT_NE(UiQuery::Find(kAddFinger), nullptr);
    SetGold(100);  // Income becomes affordable as well
    game.RunSeconds(0.5);
    EXPECT_NE(UiQuery::Find(kAddFinger), nullptr) << "a shown finger stays where it points";
    EXPECT_EQ(UiQuery::Find(kIncomeFinger), nullptr);

    Buy(kAdd);
    CloseNewTentacleWindow();
    SetGold(0);
    WorldMgr::Instance().ChangeWorld(2);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("MainWindow"); }, 3));
    SetGold(1e6);
    game.RunSeconds(0.5);
    ASSERT_NE(MainWindow::Instance(), nullptr);
    EXPECT_FALSE(MainWindow::Instance()->Finger->ActiveSelf()) << "the finger guides in the first world only";
}

TEST_F(WindowDetails, MapOpenedWithExactlyThePriceBuysTheWorld) {
    FirstTentacle();
    SetGold(60000000);  // world 2's price in the shipped table
    ASSERT_TRUE(game.Tap(kMapButton));
    game.RunSeconds(0.5);
    const std::string unlock = "Win_MapWindow/Root/outline/BG/WorldPanel/World2/btnUnlock";
    ASSERT_TRUE(Interactable(unlock));
    ASSERT_TRUE(game.Tap(unlock));
    EXPECT_EQ(WorldMgr::Instance().currentWorldID(), 2);
    EXPECT_EQ(Gold(), 0);
}

TEST_F(WindowDetails, MaxStandsCentredWhereThePriceAndItsCoinWere) {
    BootToMain();
    const std::string label = "Win_MainWindow/Root/UpgradePanel/Expand/btnUpgrade/Text";
    const float besideTheCoin = Placed(label).x;
    ASSERT_NE(besideTheCoin, 0) << "a price sits beside its coin";
    SetGold(1e12);
    for (int i = 0; i < 7; ++i) Buy(kExpand);
    ASSERT_EQ(TextAt(label), "MAX");
    EXPECT_EQ(Placed(label).x, 0);
}

// The frame's analytics lines are on disk when the frame ends, with its save: a kill after it loses none.
TEST_F(WindowDetails, AFramesAnalyticsReachTheFileWithThatFrame) {
    BootToMain();
    const TempDir dir;
    SDKBundle::UseAnalytics(std::make_unique<Vexa::AnalyticsLog>(dir / "analytics.jsonl"));
    SetGold(1e6);
    ASSERT_TRUE(game.Tap(kExpand));  // pressed, released and bought within the one frame Tap steps
    EXPECT_NE(ReadBytes(dir / "analytics.jsonl").find("HoleUpgrade"), std::string::npos);
}

}  // namespace
