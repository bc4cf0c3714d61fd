// The upgrade card as a new player meets it: the whole card (icon, name, price) is one button, and a
// tap on a price the player cannot pay yet shakes the pill and does nothing else.
#include "tests/ui/windows/WindowsFixture.h"

#include "ads/vexa/AnalyticsLog.h"
#include "engine/core/Node.h"
#include "scene/SceneStats.h"
#include "ui/windows/MainWindow.h"

using namespace windowtest;

namespace {

const std::string kAddItem = "Win_MainWindow/Root/UpgradePanel/Add/";
const std::string kAddNode = "Win_MainWindow/Root/UpgradePanel/Add";

class UpgradeCard : public WindowsTest {
protected:
    static const std::vector<Vexa::AnalyticsRecord>& Records() {
        return static_cast<Vexa::AnalyticsLog&>(SDKBundle::Analytics()).Records();
    }
    static engine::Node* Pill() { return UiQuery::Find(kAddItem + "btnUpgrade"); }
    // The balance less the gold that catches brought in meanwhile.
    static double GoldBesidesCatches() { return Gold() - SceneStats::Get().goldEarned; }
};

TEST_F(UpgradeCard, ATapAnywhereOnTheCardBuysExactlyAsATapOnItsPrice) {
    BootToMain();
    Buy(kAddItem + "imgBG/imgIcon");  // the first Add is free
    ASSERT_EQ(Level(UpgradeType::Add), 1);
    CloseNewTentacleWindow();
    SetGold(1e6);
    struct Case {
        UpgradeType type;
        const char* part;
    };
    for (const Case& c : {Case{UpgradeType::Add, "btnUpgrade"}, Case{UpgradeType::Add, "imgBG/imgIcon"},
                          Case{UpgradeType::Add, "imgBG/txtName"}, Case{UpgradeType::Expand, "imgBG"},
                          Case{UpgradeType::Expand, "btnUpgrade"}}) {
        const std::string path = "Win_MainWindow/Root/UpgradePanel/" + std::string(UpgradeTypeName(c.type)) + "/" + c.part;
        const int level = Level(c.type);
        const double price = UpgradeMgr::Instance().GetUpgradeItem(c.type)->cost;
        const double gold = GoldBesidesCatches();
        const std::string event = "HoleUpgrade:1:" + std::to_string(level + 1);  // sent by Expand
        const int events = AnalyticsCount(event);
        Buy(path);
        EXPECT_EQ(Level(c.type), level + 1) << path;
        EXPECT_EQ(GoldBesidesCatches(), gold - price) << path;
        EXPECT_EQ(AnalyticsCount(event), events + (c.type == UpgradeType::Expand)) << path;
    }
}

TEST_F(UpgradeCard, ATapOnAPriceTooDearShakesThePillAndChangesNothingElse) {
    BootToMain();
    Buy(kAddItem + "btnUpgrade");
    CloseNewTentacleWindow();
    ASSERT_LT(Gold(), UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Add)->cost);
    ASSERT_FALSE(Interactable(kAddItem + "btnUpgrade"));
    const engine::Vec3 rest = Pill()->LocalPosition();
    const engine::Vec3 itemScale = UiQuery::Find(kAddNode)->LocalScale();
    const double gold = GoldBesidesCatches();
    const size_t records = Records().size();
    const size_t logLines = game.Log().Lines().size();

    for (const char* part : {"imgBG/imgIcon", "btnUpgrade"}) {
        ASSERT_TRUE(game.Tap(kAddItem + part)) << part;
        game.RunSeconds(0.1);
        EXPECT_NE(Pill()->LocalPosition().x, rest.x) << part << ": the pill shakes";
        game.RunSeconds(0.4);
        EXPECT_EQ(Pill()->LocalPosition().x, rest.x) << part << ": and comes back to its place";
    }
    EXPECT_EQ(UiQuery::Find(kAddNode)->LocalScale().x, itemScale.x) << "no press animation";
    EXPECT_EQ(Level(UpgradeType::Add), 1);
    EXPECT_EQ(GoldBesidesCatches(), gold);
    EXPECT_EQ(Records().size(), records) << "nothing sent";
    EXPECT_FALSE(IsOpen("VexaMsgTipWindow")) << "no message";
    EXPECT_EQ(game.Log().Lines().size(), logLines);
}

// A tap during a shake shakes about the pill's own place, not where the shake has moved it, and a card
// cleared mid-shake (the window closing) puts its pill back.
TEST_F(UpgradeCard, AShakeAlwaysLeavesThePillInItsPlace) {
    BootToMain();
    Buy(kAddItem + "btnUpgrade");
    CloseNewTentacleWindow();
    ASSERT_FALSE(Interactable(kAddItem + "btnUpgrade"));
    engine::Node* pill = Pill();
    const float rest = pill->LocalPosition().x;
    const auto tapMidShake = [&] {
        ASSERT_TRUE(game.Tap(kAddItem + "btnUpgrade"));
        game.RunSeconds(0.1);
        ASSERT_NE(pill->LocalPosition().x, rest);
    };
    tapMidShake();
    tapMidShake();
    game.RunSeconds(0.5);
    EXPECT_EQ(pill->LocalPosition().x, rest) << "the second shake took a shaken place for the pill's own";

    tapMidShake();
    UiQuery::Find("Win_MainWindow")->GetComponent<MainWindow>()->upgradePanel->Item(UpgradeType::Add)->ClearData();
    EXPECT_EQ(pill->LocalPosition().x, rest) << "cleared mid-shake, the pill stayed where the shake had it";
}

}  // namespace
