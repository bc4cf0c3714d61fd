// One tentacle slot: the gain of a catch over levels, worlds and Income levels, the new tentacle and
// its window, the two ends of a merge, and the repair of damaged slot keys.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/model/BusRecorder.h"
#include "tests/model/EconomyFixture.h"

namespace {

using FloorInfoTest = EconomyFixture;

TEST_F(FloorInfoTest, GrowthFactorFollowsTheFiveFiveFourPattern) {
    const double expected[] = {1, 1, 5, 20, 100, 500, 2000, 10000, 50000, 200000, 1000000, 5000000, 20000000};
    for (int n = 0; n <= 12; ++n) EXPECT_EQ(FloorInfo::G(n), expected[n]) << "n = " << n;
    EXPECT_EQ(FloorInfo::G(-3), 1);
}

TEST_F(FloorInfoTest, GainAndIncomeByLevelWorldAndIncomeUpgrade) {
    const struct {
        int world;
        int level;
        int income;
        double gain;
        double perSecond;
    } cases[] = {
        {1, 1, 0, 1, 0.5},         {1, 3, 0, 20, 10},        {1, 3, 2, 60, 30},
        {1, 8, 0, 50000, 25000},   {3, 1, 0, 20, 10},        {2, 1, 0, 5, 2.5},
        {3, 8, 1, 2000000, 1000000}, {2, 4, 0, 500, 250},
    };
    Boot();
    for (const auto& c : cases) {
        WorldMgr::Instance().ChangeWorld(c.world);
        UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Income)->SetLevel(c.income);
        FloorInfo& floor = Floor(1, c.world);
        floor.SetLevel(c.level);
        floor.RefreshProfit();
        EXPECT_EQ(floor.gain, c.gain) << "world " << c.world << " level " << c.level << " income " << c.income;
        EXPECT_EQ(floor.GetPerSecondIncome(), c.perSecond) << "world " << c.world << " level " << c.level;
    }
}

TEST_F(FloorInfoTest, EmptySlotHasNoIncomeNoWeightButAGain) {
    Boot();
    const FloorInfo& floor = Floor(1, 3);
    EXPECT_EQ(floor.Level(), 0);
    EXPECT_FALSE(floor.Unlock());
    EXPECT_EQ(floor.gain, 5);  // G(world - 1), never used
    EXPECT_EQ(floor.productTime(), 0);
    EXPECT_EQ(floor.weight, 0);
    EXPECT_EQ(floor.GetPerSecondIncome(), 0);
}

TEST_F(FloorInfoTest, NewTentacleIsStoredAnnouncedAndShownHalfASecondLater) {
    Boot();
    BusRecorder bus;
    bus.Listen<SendType::OnFloorNumChange>();
    Floor(1).FloorUnlock(0);

    EXPECT_EQ(StoredLevel(1, 1), 1);
    EXPECT_TRUE(LocalSave::GetBool(SaveKeys::Floor(1, 1, SaveKeys::UNLOCK)));
    EXPECT_EQ(bus.Count(SendType::OnFloorNumChange), 1);
    EXPECT_EQ(WorldMgr::Instance().FactorysPerSecondIncome(), 0.5);
    RunSeconds(0.25f);
    EXPECT_TRUE(ports.newFloors.empty());
    RunSeconds(0.5f);
    ASSERT_EQ(ports.newFloors.size(), 1u);
    EXPECT_EQ(ports.newFloors[0], std::make_pair(1, 5));
    bus.Unlisten();
}

// The step of a new tentacle is computed with the slot's old weight, before Fresh() updates it. The
// Add path refreshes the step once more afterwards; the ad unlock does not, so its step lags.
TEST_F(FloorInfoTest, NewTentacleEntersTheStepWithItsPreviousWeight) {
    const struct {
        const char* path;
        void (*unlock)(WorldInfo&);
        int step;
    } cases[] = {
        {"slot", [](WorldInfo& w) { w.GetFloor(2)->FloorUnlock(0); }, 1},
        {"Add", [](WorldInfo& w) { w.FloorUnlock(); }, 2},
        {"ad unlock", [](WorldInfo& w) { w.ADUnlock(2); }, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        SetLevelTable({{1, 0}, {2, 10}});
        Seed(1, {1});
        Boot();
        ASSERT_EQ(World().step, 1);  // weight 5
        c.unlock(World());
        EXPECT_EQ(World().step, c.step) << c.path;  // slot 2 entered with weight 0
        World().FreshStep();
        EXPECT_EQ(World().step, 2) << c.path;
    }
}

TEST_F(FloorInfoTest, TwoReportsOfOneMergeRaiseTheLevelOnce) {
    Seed(1, {3});
    Boot();
    FloorInfo& floor = Floor(1);
    floor.hasMerge = false;
    floor.isOnMerge = true;
    floor.MergeSuccess();
    floor.MergeSuccess();
    EXPECT_EQ(floor.Level(), 4);
    EXPECT_EQ(StoredLevel(1, 1), 4);
    EXPECT_EQ(floor.weight, 40);
    EXPECT_EQ(floor.gain, 100);
    EXPECT_TRUE(floor.hasMerge);
    EXPECT_FALSE(floor.isOnMerge);
}

TEST_F(FloorInfoTest, MergedAwaySlotIsStoredEmptyAndKeepsItsOldWeight) {
    Seed(1, {2});
    Boot();
    Floor(1).MergeReset();
    EXPECT_EQ(StoredLevel(1, 1), 0);
    EXPECT_FALSE(LocalSave::GetBool(SaveKeys::Floor(1, 1, SaveKeys::UNLOCK), true));
    EXPECT_EQ(Floor(1).weight, 10);
    EXPECT_EQ(Floor(1).productTime(), 2.0f);
    // Sums over slots skip the empty one, whatever it kept.
    World().FreshPerSecondIncome();
    EXPECT_EQ(World().FloorsPerSecondIncome(), 0);
    EXPECT_EQ(World().GetMaxLevel(), -1);
}

// Keys a damaged or hand-edited save may hold: each is repaired to the nearest state the game could
// have written, with one error line, keeping the tentacle where the level names one.
TEST_F(FloorInfoTest, DamagedSlotKeysAreRepairedWithALogLine) {
    const struct {
        int storedLevel;
        int storedUnlock;  // -1: key absent
        int level;
        bool unlock;
    } cases[] = {
        {-4, 0, 0, false}, {9, 1, 8, true}, {12, -1, 8, true}, {5, 0, 5, true},
        {3, -1, 3, true},  {0, 1, 0, false}, {2, 2, 2, true},
    };
    int floor = 1;
    for (const auto& c : cases) {
        LocalSave::SetInt(SaveKeys::Floor(1, floor, SaveKeys::LEVEL), c.storedLevel);
        if (c.storedUnlock >= 0) LocalSave::SetInt(SaveKeys::Floor(1, floor, SaveKeys::UNLOCK), c.storedUnlock);
        ++floor;
    }
    LocalSave::SetString(SaveKeys::Floor(1, floor, SaveKeys::LEVEL), "three");
    const engine::LogCapture log;
    Boot();

    floor = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(Floor(floor).Level(), c.level) << "stored " << c.storedLevel;
        EXPECT_EQ(Floor(floor).Unlock(), c.unlock) << "stored " << c.storedLevel;
        ++floor;
    }
    EXPECT_EQ(Floor(floor).Level(), 0);
    EXPECT_EQ(log.Count("World_1_Floor"), 9);  // one per fault; {12, absent} has two
    EXPECT_EQ(World().GetFloorUnlockNum(), World().FloorUnlockNumCheck());
}

}  // namespace
