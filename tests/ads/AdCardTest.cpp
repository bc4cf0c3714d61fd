// The advertisement card in the running game: shown in the system layer while an advertisement runs,
// counting down, naming the reward, and closing early through its button for no reward.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/SDKBundle.h"
#include "ads/vexa/AdManager.h"
#include "ads/vexa/LocalAdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/ADTimeMgr.h"
#include "tests/support/GameHarness.h"

namespace {

std::string TextOf(engine::Node* card, const char* path) {
    engine::Node* node = card->Find(path);
    return node && node->GetComponent<engine::Text>() ? node->GetComponent<engine::Text>()->GetText() : "(none)";
}

class AdCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        network().Settings().adSeconds = 5;
        game.RunSeconds(3);  // the shipped network loads in 2 s
    }
    static Vexa::LocalAdNetwork& network() { return dynamic_cast<Vexa::LocalAdNetwork&>(SDKBundle::Network()); }
    engine::Node* Card() { return game.Scene().Find("UIRoot/SystemPanel/AdCard"); }

    GameHarness game;
};

TEST_F(AdCardTest, ARewardedAdShowsItsCardCountdownAndReward) {
    int done = 0;
    AdManager::ShowRewardAD("TentacleReward", [&done] { ++done; }, nullptr);
    game.Step();
    engine::Node* card = Card();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->ActiveInHierarchy());
    EXPECT_EQ(TextOf(card, "Panel/Title"), "Advertisement");
    EXPECT_EQ(TextOf(card, "Panel/Reward"), "Reward: a stronger tentacle");
    EXPECT_EQ(TextOf(card, "Panel/Screen/Countdown"), "5");
    const float flyClock = ADTimeMgr::Instance().curShowFlyTime;
    game.RunSeconds(1.5);
    EXPECT_EQ(TextOf(card, "Panel/Screen/Countdown"), "4");
    EXPECT_NEAR(ADTimeMgr::Instance().curShowFlyTime - flyClock, 1.5f, 0.05f);  // the game runs on under the card
    game.RunSeconds(4);
    EXPECT_FALSE(card->ActiveInHierarchy());
    EXPECT_EQ(done, 1);
}

TEST_F(AdCardTest, TheCloseButtonEndsARewardedAdWithoutTheReward) {
    int done = 0;
    AdManager::ShowRewardAD("FreeUpgrade", [&done] { ++done; }, nullptr);
    game.RunSeconds(1);
    ASSERT_TRUE(game.Tap("SystemPanel/AdCard/btnClose"));
    EXPECT_FALSE(Card()->ActiveInHierarchy());
    EXPECT_FALSE(network().IsShowing());
    game.RunSeconds(6);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Vexa::AdManager::Instance().RewardAdCount(), 0);
}

TEST_F(AdCardTest, AnInterstitialCardNamesNoReward) {
    game.RunSeconds(40);  // past the opening cool-down and the interval
    AdManager::ShowInterstitialAD();
    game.Step();
    ASSERT_TRUE(Card());
    EXPECT_TRUE(Card()->ActiveInHierarchy());
    EXPECT_FALSE(Card()->Find("Panel/Reward")->ActiveSelf());
    EXPECT_EQ(Vexa::AdManager::Instance().InterstitialAdCount(), 1);
}

// Below the screen an interstitial's card keeps only the margin it has beside it; a rewarded one
// makes room again for its reward lines.
TEST_F(AdCardTest, TheCardClosesUpUnderItsScreenWhenThereIsNoReward) {
    auto margins = [this] {
        game.Step();  // the layout pass
        const engine::Rect panel = Card()->Find("Panel")->GetComponent<engine::RectTransform>()->LocalRect();
        const auto* screen = Card()->Find("Panel/Screen")->GetComponent<engine::RectTransform>();
        const float side = (panel.width - screen->LocalRect().width) / 2;
        const float below = screen->AnchoredPosition().y - screen->LocalRect().height / 2 + panel.height / 2;
        return std::pair{side, below};
    };
    game.RunSeconds(40);
    AdManager::ShowInterstitialAD();
    ASSERT_TRUE(Card());
    const auto [side, below] = margins();
    EXPECT_NEAR(below, side, 1);
    game.RunSeconds(6);
    ASSERT_FALSE(Card()->ActiveInHierarchy());

    AdManager::ShowRewardAD("FreeCash", [] {}, nullptr);
    EXPECT_GT(margins().second, side + 150) << "room for the reward and the hint";
}

}  // namespace
