// Prices of the four upgrades over levels and worlds, and the levels they are read from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "refdata/RefUpgrade.h"

namespace {

// Expand prices of a small upgrade table: level L costs 1000 x L, levels 1 to 8.
class UpgradeCostTest : public ::testing::Test {
protected:
    // The vector gets its full size before the loop takes addresses, because refUpDic keeps plain
    // pointers into rows and a later resize that moved the records would leave them dangling.
    // Level L sits at index L - 1, so level 3 is rows[2] at 3000.
    void SetUp() override {
        rows.resize(8);
        for (int level = 1; level <= 8; ++level) {
            rows[level - 1].Level = level;
            rows[level - 1].SizeUpCost = 1000.0 * level;
            UpgradeMgr::refUpDic[level] = &rows[level - 1];
        }
    }
    // refUpDic is static and outlives the fixture, while the records it points at die with rows,
    // so the pointers are dropped here first.
    void TearDown() override { UpgradeMgr::refUpDic.clear(); }

    // Builds a new UpgradeInfo per call and reads the cost field, so FreshCost has to run after
    // SetLevel. The level is the one already owned: level 0 asks for the price of the first
    // purchase.
    static double Price(UpgradeType type, int world, int level) {
        UpgradeInfo info(world);
        UpgradeItemInfo& item = info.GetUpgradeItem(type);
        item.SetLevel(level);
        item.FreshCost();
        return item.cost;
    }

    std::vector<RefUpgrade> rows;
};

// The cache holds base prices: asking world 2 first must not leak its factor into world 1.
TEST_F(UpgradeCostTest, PriceOfTheNextPurchaseByTypeWorldAndLevel) {
    // Add has bands of 12 levels at 5, 15, 25 and so on, so level 13 is 12 x 5 + 15 = 75, tripled
    // to 225 in world 2. Merge bands hold 3, 9, 27 levels at 300, 1000, 6000, so level 4 is 900 +
    // 1000 = 1900. The listed Income prices of world 1 are the Merge sum plus 100. The world 2
    // rows for Add 13 and Merge 4 must stay ahead of their world 1 rows, or a leaked factor would
    // go unnoticed.
    const struct {
        UpgradeType type;
        int world;
        int level;
        double price;
    } cases[] = {
        {UpgradeType::Add, 1, 0, 0},           {UpgradeType::Merge, 1, 0, 0},
        {UpgradeType::Income, 1, 0, 100},      {UpgradeType::Expand, 1, 1, 1000},
        {UpgradeType::Income, 3, 0, 900},      {UpgradeType::Add, 2, 13, 225},
        {UpgradeType::Add, 1, 1, 5},           {UpgradeType::Add, 1, 12, 60},
        {UpgradeType::Add, 1, 13, 75},         {UpgradeType::Add, 1, 24, 240},
        {UpgradeType::Add, 1, 25, 265},        {UpgradeType::Add, 1, 37, 575},
        {UpgradeType::Add, 1, 10000, 60.0 * 833 * 833 + 4 * (10 * 833 + 5)},
        {UpgradeType::Merge, 2, 4, 5700},      {UpgradeType::Merge, 1, 1, 300},
        {UpgradeType::Merge, 1, 2, 600},       {UpgradeType::Merge, 1, 3, 900},
        {UpgradeType::Merge, 1, 4, 1900},      {UpgradeType::Merge, 1, 12, 9900},
        {UpgradeType::Merge, 1, 13, 15900},    {UpgradeType::Merge, 1, 39, 171900},
        {UpgradeType::Merge, 1, 40, 213900},   {UpgradeType::Merge, 1, 121, 3909900},
        {UpgradeType::Income, 1, 1, 400},      {UpgradeType::Income, 1, 4, 2000},
        {UpgradeType::Income, 2, 4, 6000},     {UpgradeType::Expand, 2, 3, 9000},
        {UpgradeType::Expand, 1, 8, 8000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Price(c.type, c.world, c.level), c.price)
            << UpgradeTypeName(c.type) << " world " << c.world << " level " << c.level;
}

// Band prices of Merge beyond the examples: 1000 x 6 x 7 x ... x (p + 4).
TEST_F(UpgradeCostTest, MergeBandPricesGrowByTheNextFactor) {
    const double expected[] = {300, 1000, 6000, 42000, 336000, 3024000, 30240000};
    for (int band = 0; band < 7; ++band) EXPECT_EQ(UpgradeMgr::GetCostPowerAdd(UpgradeType::Merge, band), expected[band]);
    // Band numbers start at 0, so band 3 of Add is 5 + 10 x 3.
    EXPECT_EQ(UpgradeMgr::GetCostPowerAdd(UpgradeType::Add, 3), 35);
    EXPECT_EQ(UpgradeMgr::GetCostPowerAdd(UpgradeType::Income, 3), 0);
    // Level 1093 opens band 6: all of bands 0..5 plus one level of band 6.
    double full = 0;
    // Band b holds 3^(b + 1) levels, and 3 + 9 + 27 + 81 + 243 + 729 = 1092, which makes 1092 the
    // last level priced without band 6.
    for (int band = 0; band < 6; ++band) full += expected[band] * std::pow(3.0, band + 1);
    EXPECT_EQ(UpgradeMgr::GetMergeCost(UpgradeType::Merge, 1093), full + expected[6]);
    EXPECT_EQ(UpgradeMgr::GetMergeCost(UpgradeType::Merge, 1092), full);
}

// 3^20 is not a float: the factor is the float nearest to it, not the exact power.
TEST_F(UpgradeCostTest, WorldFactorIsAFloatPowerOfThree) {
    // World w multiplies by 3^(w - 1). At world 21 neighbouring floats are 256 apart, so
    // 3486784401 becomes 3486784512, and the Income price of 100 carries that rounding.
    EXPECT_EQ(UpgradeMgr::GetWorldFactor(1), 1.0);
    EXPECT_EQ(UpgradeMgr::GetWorldFactor(5), 81.0);
    EXPECT_EQ(UpgradeMgr::GetWorldFactor(21), 3486784512.0);
    EXPECT_EQ(Price(UpgradeType::Income, 21, 0), 348678451200.0);
}

// The missing row turns into an infinite price, which no finite amount of gold can reach. Only the
// dictionary entry is erased; the record stays in rows.
TEST_F(UpgradeCostTest, ExpandLevelWithoutATableRowCannotBeBought) {
    UpgradeMgr::refUpDic.erase(5);
    engine::LogCapture log;
    EXPECT_TRUE(std::isinf(Price(UpgradeType::Expand, 1, 5)));
    EXPECT_TRUE(log.Contains("no row for level 5"));
}

// A negative Add level reads as 0, Expand is held between 1 and 8, and text in place of a number
// gives the type's starting level.
TEST_F(UpgradeCostTest, StoredLevelsAreReadPerWorldAndTypeAndRepairedWhenImpossible) {
    LocalSave::SetInt("World_2_Add_Level", 13);
    LocalSave::SetInt("World_2_Expand_Level", 3);
    LocalSave::SetInt("World_3_Add_Level", -4);
    LocalSave::SetInt("World_3_Expand_Level", 12);
    LocalSave::SetInt("World_4_Expand_Level", 0);
    LocalSave::SetString("World_4_Merge_Level", "seven");
    engine::LogCapture log;
    const UpgradeInfo fresh(1), two(2), three(3), four(4);
    const struct {
        const UpgradeInfo& info;
        UpgradeType type;
        int level;
    } cases[] = {
        {fresh, UpgradeType::Add, 0},    {fresh, UpgradeType::Merge, 0}, {fresh, UpgradeType::Income, 0},
        {fresh, UpgradeType::Expand, 1}, {two, UpgradeType::Add, 13},    {two, UpgradeType::Expand, 3},
        {two, UpgradeType::Merge, 0},    {three, UpgradeType::Add, 0},   {three, UpgradeType::Expand, 8},
        {four, UpgradeType::Expand, 1},  {four, UpgradeType::Merge, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.info.GetLevel(c.type), c.level) << "world " << c.info.WorldID << " " << UpgradeTypeName(c.type);
    // The constructor has already priced the stored level, 75 x 3, without a FreshCost call from
    // here.
    EXPECT_EQ(two.GetUpgradeItem(UpgradeType::Add).cost, 225);
    // One line each for -4, 12, 0 and the text; keys that are simply absent are not reported.
    EXPECT_EQ(log.Count("World_"), 4);
    EXPECT_EQ(LocalSave::GetInt("World_3_Expand_Level", 0), 12);  // the bad value is left as stored
}

TEST_F(UpgradeCostTest, ExpandIsMaxOnlyAtLevelEight) {
    UpgradeInfo info(1);
    UpgradeItemInfo& expand = info.GetUpgradeItem(UpgradeType::Expand);
    for (int level = 1; level <= 8; ++level) {
        expand.SetLevel(level);
        EXPECT_EQ(expand.IsMax(), level == 8) << level;
    }
    // Level 8 is the end for Expand alone, so the same number on Add must not count as the
    // maximum.
    info.GetUpgradeItem(UpgradeType::Add).SetLevel(8);
    EXPECT_FALSE(info.GetUpgradeItem(UpgradeType::Add).IsMax());
}

}  // namespace
