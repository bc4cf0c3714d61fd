// Purchases of the four upgrades on a started model: what each pays, raises, stores and announces.
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"
#include "model/FloorInfo.h"
#include "model/ViewPorts.h"
#include "tests/model/BusRecorder.h"
#include "tests/model/UpgradeWorldFixture.h"

namespace {

// Keeps each custom event with its arguments in order of arrival, so a test can check the count,
// the name and the payload. The port is handed over as a plain pointer, so a test must withdraw it
// before the recorder goes out of scope.
struct EventRecorder final : AnalyticsPort {
    void TrackCustomEvent(const std::string& eventName, const Args& args) override {
        events.emplace_back(eventName, args);
    }
    std::vector<std::pair<std::string, Args>> events;
};

class UpgradePurchaseTest : public UpgradeWorldFixture {
protected:
    // The index is the position in floorList, counted from 0. The current world is looked up on
    // each call, so the same index means another slot after a change of world, and at() throws on
    // an index past the end instead of reading beyond the list.
    static FloorInfo& Slot(int index) {
        return *WorldMgr::Instance().GetCurrentWorldInfo()->floorList.at(index);
    }
};

TEST_F(UpgradePurchaseTest, NewWorldOnePricesAndLevels) {
    StartModel();
    EXPECT_EQ(Item(UpgradeType::Add).cost, 0);
    EXPECT_EQ(Item(UpgradeType::Merge).cost, 0);
    EXPECT_EQ(Item(UpgradeType::Income).cost, 100);
    EXPECT_EQ(Item(UpgradeType::Expand).cost, 1000);
    // Expand starts at level 1 while the other upgrades start at 0, so its first price comes from
    // the first table row: 1000 x 1.
    EXPECT_EQ(UpgradeMgr::Instance().GetLevel(UpgradeType::Expand), 1);
    EXPECT_EQ(UpgradeMgr::Instance().GetProfit(UpgradeType::Income), 0.0f);
}

// Each paid purchase costs the price shown before it; the first Add is free by its price of 0.
TEST_F(UpgradePurchaseTest, PaidPurchasesPayThePriceShownAndRaiseIt) {
    // The gold has to be in the store before StartModel(), because the managers take their
    // starting values from there.
    LocalSave::SetDouble("Gold", 10000);
    StartModel();
    // The rows build on each other, so their order matters: 10000 - 0, then - 5 = 9995, - 100 =
    // 9895, - 400 = 9495, - 1000 = 8495. The price subtracted in a row is the one the previous
    // purchase of that type left behind, or its starting price.
    const struct {
        UpgradeType type;
        double goldAfter;
        int levelAfter;
        double costAfter;
    } steps[] = {
        {UpgradeType::Add, 10000, 1, 5},       {UpgradeType::Add, 9995, 2, 10},
        {UpgradeType::Income, 9895, 1, 400},   {UpgradeType::Income, 9495, 2, 700},
        {UpgradeType::Expand, 8495, 2, 2000},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(Item(s.type).CanUpgrade()) << UpgradeTypeName(s.type);
        Item(s.type).OnUpgrade(false);
        EXPECT_EQ(Gold(), s.goldAfter) << UpgradeTypeName(s.type);
        EXPECT_EQ(Item(s.type).Level(), s.levelAfter) << UpgradeTypeName(s.type);
        EXPECT_EQ(Item(s.type).cost, s.costAfter) << UpgradeTypeName(s.type);
    }
    // The fallback of 0 makes a level that was not written show up as a failure.
    EXPECT_EQ(LocalSave::GetInt("World_1_Add_Level", 0), 2);
    EXPECT_EQ(LocalSave::GetInt("World_1_Income_Level", 0), 2);
    EXPECT_EQ(LocalSave::GetInt("World_1_Expand_Level", 0), 2);
}

TEST_F(UpgradePurchaseTest, FreePurchaseRaisesLevelAndPriceButNotGold) {
    StartModel();
    // 50 is less than the Income price of 100, so the purchase can only go through because it is
    // free.
    CurrencyMgr::Instance().SetGold(50);
    Item(UpgradeType::Income).OnUpgrade(true);
    EXPECT_EQ(Item(UpgradeType::Income).Level(), 1);
    EXPECT_EQ(Item(UpgradeType::Income).cost, 400);
    EXPECT_EQ(Gold(), 50);
}

TEST_F(UpgradePurchaseTest, CanUpgradeNeedsTheWholePriceAndNeverPastTheLastExpand) {
    // Level 7 is one purchase short of the table's last row, 8, and sets the price at 7 x 1000 =
    // 7000.
    LocalSave::SetInt("World_1_Expand_Level", 7);
    StartModel();
    UpgradeItemInfo& expand = Item(UpgradeType::Expand);
    // One gold short, the exact price, and a fraction above it: holding exactly the price is
    // enough.
    const struct {
        double gold;
        bool can;
    } cases[] = {{6999, false}, {7000, true}, {7000.5, true}};
    for (const auto& c : cases) {
        CurrencyMgr::Instance().SetGold(c.gold);
        EXPECT_EQ(expand.CanUpgrade(), c.can) << c.gold;
    }
    // Paid from the 7000.5 gold the last case left, this takes Expand to level 8. The huge sum set
    // next rules out lack of gold, so the refusal can only come from the maximum level.
    expand.OnUpgrade(false);
    CurrencyMgr::Instance().SetGold(1e12);
    EXPECT_TRUE(expand.IsMax());
    EXPECT_FALSE(expand.CanUpgrade());
}

TEST_F(UpgradePurchaseTest, AddFillsTheFirstEmptySlotThenAnnouncesThePurchase) {
    StartModel();
    BusRecorder bus;
    // Listening starts after StartModel(), so the recorder holds only what the purchase itself
    // sends.
    bus.Listen<SendType::FloorUnlock, SendType::OnUpgrade>();
    Item(UpgradeType::Add).OnUpgrade(true);
    EXPECT_EQ(bus.Types(), (std::vector{SendType::FloorUnlock, SendType::OnUpgrade}));
    // FloorUnlock goes out without a level, which the world takes as a level-1 tentacle for its
    // first empty slot.
    EXPECT_TRUE(bus.Entries()[0].args.empty());
    EXPECT_EQ(ArgEnum<UpgradeType>(bus.Entries()[1].args, 0), UpgradeType::Add);
    EXPECT_EQ(Slot(0).Level(), 1);
    EXPECT_EQ(Slot(1).Level(), 0);
}

// Income is taken up by the current world's slots at once: gain = G(level) x (Income level + 1).
TEST_F(UpgradePurchaseTest, IncomeRaisesTheGainOfTheCurrentWorldsTentacles) {
    StartModel();
    // With Income at level 0 the gain is 1 x (0 + 1) = 1; the two Income purchases below make it 1
    // x (2 + 1) = 3 on the slot that is already filled.
    Item(UpgradeType::Add).OnUpgrade(true);
    EXPECT_EQ(Slot(0).gain, 1);
    Item(UpgradeType::Income).OnUpgrade(true);
    Item(UpgradeType::Income).OnUpgrade(true);
    EXPECT_EQ(UpgradeMgr::Instance().GetProfit(UpgradeType::Income), 2.0f);
    EXPECT_EQ(Slot(0).gain, 3);
}

TEST_F(UpgradePurchaseTest, MergeMergesThenRefreshesTheButtonThenAnnounces) {
    StartModel();
    // Three Adds give three level-1 tentacles, the equal group a merge needs.
    for (int i = 0; i < 3; ++i) Item(UpgradeType::Add).OnUpgrade(true);
    BusRecorder bus;
    bus.Listen<SendType::Merge, SendType::FreshMergeBtn, SendType::OnUpgrade>();
    WorldMgr::Instance().isOnMerge = true;  // set by the panel before the purchase
    // This is a paid purchase, but Merge is still at level 0, where its price is 0. The next price
    // is 300.
    Item(UpgradeType::Merge).OnUpgrade(false);
    EXPECT_EQ(bus.Types(), (std::vector{SendType::Merge, SendType::Merge, SendType::FreshMergeBtn, SendType::OnUpgrade}));
    EXPECT_EQ(Item(UpgradeType::Merge).Level(), 1);
    EXPECT_EQ(Item(UpgradeType::Merge).cost, 300);
}

// The panel never offers it, but a Merge purchase without three equal tentacles must not take the
// player's gold or leave the upgrade clicks locked.
TEST_F(UpgradePurchaseTest, MergeWithoutAGroupOfThreeIsRefusedWhole) {
    // At level 0 Merge costs nothing and a payment taken by mistake would not show; the stored
    // level 1 makes the price 300, which would be visible in the 1000 gold.
    LocalSave::SetInt("World_1_Merge_Level", 1);
    StartModel();
    for (int i = 0; i < 2; ++i) Item(UpgradeType::Add).OnUpgrade(true);
    CurrencyMgr::Instance().SetGold(1000);
    ASSERT_EQ(Item(UpgradeType::Merge).cost, 300);
    BusRecorder bus;
    bus.Listen<SendType::Merge, SendType::FreshMergeBtn, SendType::OnUpgrade>();
    // Set as the panel would set it, so that the check below proves the refusal clears the flag
    // and not merely that it was never raised.
    WorldMgr::Instance().isOnMerge = true;
    engine::LogCapture log;
    Item(UpgradeType::Merge).OnUpgrade(false);
    EXPECT_EQ(Item(UpgradeType::Merge).Level(), 1);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
    EXPECT_TRUE(bus.Entries().empty());
    EXPECT_TRUE(log.Contains("Merge upgrade refused"));
}

TEST_F(UpgradePurchaseTest, ExpandAsksTheMainWindowAndReportsTheHoleUpgrade) {
    LocalSave::SetInt("CurrentWorldID", 2);
    // Starting at level 2 in world 2 makes the world id and the level after the purchase differ,
    // so the event arguments 2 and 3 would fail if they were swapped.
    LocalSave::SetInt("World_2_Expand_Level", 2);
    StartModel();
    BusRecorder bus;
    bus.Listen<SendType::FreshADUnlock, SendType::OnUpgrade>();
    EventRecorder analytics;
    ViewPorts::UseAnalytics(&analytics);
    Item(UpgradeType::Expand).OnUpgrade(true);
    // The recorder is a local object, so the port is taken back before the test ends.
    ViewPorts::UseAnalytics(nullptr);
    EXPECT_EQ(bus.Types(), (std::vector{SendType::FreshADUnlock, SendType::OnUpgrade}));
    EXPECT_TRUE(bus.Entries()[0].args.empty());
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "HoleUpgrade");
    EXPECT_EQ(analytics.events[0].second, (Args{Arg{2}, Arg{3}}));
    EXPECT_EQ(Item(UpgradeType::Expand).cost, 3 * 3000);  // level 3 of the table, world 2
}

TEST_F(UpgradePurchaseTest, WorldChangeSwitchesToThatWorldsUpgrades) {
    // Only world 1 has a stored level. World 2 therefore starts at Expand level 1, and the step
    // from 4 to 1 shows that the levels come from the other world.
    LocalSave::SetInt("World_1_Expand_Level", 4);
    StartModel();
    EXPECT_EQ(UpgradeMgr::Instance().GetLevel(UpgradeType::Expand), 4);
    WorldMgr::Instance().ChangeWorld(2);
    EXPECT_EQ(UpgradeMgr::Instance().GetLevel(UpgradeType::Expand), 1);
    EXPECT_EQ(UpgradeMgr::Instance().curInfo->WorldID, 2);
    EXPECT_EQ(Item(UpgradeType::Income).cost, 300);
}

// Levels are the only stored upgrade state: upgrades rebuilt from the same store price alike.
TEST_F(UpgradePurchaseTest, RebuiltUpgradesFindTheirLevelsAndPrices) {
    StartModel();
    // Thirteen is one more than the fixture's twelve slots, so the last Add finds no empty slot.
    for (int i = 0; i < 13; ++i) Item(UpgradeType::Add).OnUpgrade(true);
    Item(UpgradeType::Expand).OnUpgrade(true);
    for (int i = 0; i < 4; ++i) Item(UpgradeType::Income).OnUpgrade(true);
    // A second object for world 1, built beside the one the manager holds, has nothing but the
    // store to take its levels from.
    const UpgradeInfo rebuilt(1);
    for (const UpgradeType type : {UpgradeType::Add, UpgradeType::Merge, UpgradeType::Income, UpgradeType::Expand}) {
        EXPECT_EQ(rebuilt.GetLevel(type), Item(type).Level()) << UpgradeTypeName(type);
        EXPECT_EQ(rebuilt.GetUpgradeItem(type).cost, Item(type).cost) << UpgradeTypeName(type);
    }
    // Fixed prices as well, since two objects that were wrong in the same way would still agree
    // with each other.
    EXPECT_EQ(rebuilt.GetUpgradeItem(UpgradeType::Add).cost, 75);
    EXPECT_EQ(rebuilt.GetUpgradeItem(UpgradeType::Income).cost, 2000);
}

}  // namespace
