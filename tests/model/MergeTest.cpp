// The merge: which three tentacles it takes, the messages and the window it drives, the sequence of
// flags until FreshMerge, and what is stored the moment Merge returns.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/model/BusRecorder.h"
#include "tests/model/EconomyFixture.h"

namespace {

class MergeTest : public EconomyFixture {
protected:
    void Listen() { bus.Listen<SendType::Merge, SendType::OnFloorNumChange, SendType::FreshMergeBtn>(); }
    void TearDown() override {
        bus.Unlisten();
        EconomyFixture::TearDown();
    }
    static std::pair<int, int> MergeArgs(const BusRecorder::Entry& e) {
        return {std::get<int>(e.args.at(0)), std::get<int>(e.args.at(1))};
    }

    BusRecorder bus;
};

TEST_F(MergeTest, LevelWhoseThirdCandidateComesFirstWinsAndTheThirdIsConsumedFirst) {
    Seed(1, {2, 1, 2, 1, 2, 1});
    Boot();
    Listen();
    ASSERT_TRUE(WorldMgr::Instance().Merge());

    EXPECT_EQ(Levels(), (std::vector<int>{2, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(bus.Types(), (std::vector{SendType::Merge, SendType::Merge, SendType::OnFloorNumChange}));
    EXPECT_EQ(MergeArgs(bus.Entries()[0]), std::make_pair(1, 5));
    EXPECT_EQ(MergeArgs(bus.Entries()[1]), std::make_pair(1, 3));
    EXPECT_EQ(World().mergeOnFloorID, 1);
    ASSERT_EQ(ports.merges.size(), 1u);
    EXPECT_EQ(ports.merges[0], std::make_pair(2, 20));  // level L and the weight of L + 1
}

TEST_F(MergeTest, CandidatesExcludeMaxLevelEmptyAndMergingSlots) {
    const struct {
        std::initializer_list<int> levels;
        int merging;  // floor id with isOnMerge set, 0: none
        bool canMerge;
    } cases[] = {
        {{8, 8, 8}, 0, false}, {{1, 1, 1}, 2, false}, {{1, 0, 1, 0, 1}, 0, true},
        {{1, 2, 1, 2}, 0, false}, {{3, 3, 3, 3}, 4, true}, {{}, 0, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Seed(1, c.levels);
        Boot();
        if (c.merging) Floor(c.merging).isOnMerge = true;
        EXPECT_EQ(WorldMgr::Instance().CanMerge(), c.canMerge) << "case " << (&c - cases);
    }
}

TEST_F(MergeTest, FourEqualTentaclesMergeTheFirstThreeAndLeaveTheFourth) {
    Seed(1, {3, 3, 3, 3});
    Boot();
    World().Merge();
    EXPECT_EQ(Levels()[0], 3);  // raised in memory by its view, later
    EXPECT_EQ(Levels()[1], 0);
    EXPECT_EQ(Levels()[2], 0);
    EXPECT_EQ(Levels()[3], 3);
    EXPECT_FALSE(Floor(4).isOnMerge);
}

// The merge itself does not skip slots still marked from a merge: the group is the first three.
TEST_F(MergeTest, MergeGroupIgnoresTheMergingFlagThatCanMergeHonours) {
    Seed(1, {1, 1, 1, 1});
    Boot();
    Floor(1).isOnMerge = true;
    ASSERT_TRUE(World().CanMerge());
    World().Merge();
    EXPECT_EQ(World().mergeOnFloorID, 1);
    EXPECT_EQ(Levels()[3], 1);
}

// The raise of the kept slot is stored when Merge returns: a process that ends before the views
// finish keeps the merged tentacle instead of losing two.
TEST_F(MergeTest, StoreHoldsTheMergedTentacleAsSoonAsMergeReturns) {
    Seed(1, {1, 1, 1});
    Boot();
    World().Merge();
    EXPECT_EQ(StoredLevel(1, 1), 2);
    EXPECT_EQ(StoredLevel(1, 2), 0);
    EXPECT_EQ(StoredLevel(1, 3), 0);
    EXPECT_TRUE(LocalSave::GetBool(SaveKeys::Floor(1, 1, SaveKeys::UNLOCK)));

    WorldInfo restarted(1, nullptr);
    EXPECT_EQ(restarted.floorList[0]->Level(), 2);
    EXPECT_EQ(restarted.FloorUnlockNumCheck(), 1);
}

TEST_F(MergeTest, SequenceFromMergeToFreshMerge) {
    SetLevelTable({{1, 0}, {2, 15}, {3, 20}});
    Seed(1, {1, 1, 1, 1});  // 20: step 3
    Boot();
    ASSERT_EQ(World().step, 3);
    const double incomeBefore = WorldMgr::Instance().FactorysPerSecondIncome();
    Listen();
    WorldMgr::Instance().isOnMerge = true;  // the upgrade panel sets it on the click
    WorldMgr::Instance().Merge();

    FloorInfo& kept = Floor(1);
    EXPECT_TRUE(kept.isOnMerge);
    EXPECT_FALSE(kept.hasMerge);
    EXPECT_TRUE(Floor(2).isOnMerge);
    EXPECT_TRUE(Floor(3).isOnMerge);
    EXPECT_EQ(World().step, 1);  // the kept tentacle still counts as level 1: 5 + 5
    EXPECT_EQ(WorldMgr::Instance().FactorysPerSecondIncome(), incomeBefore);

    RunSeconds(1.0f);
    kept.MergeSuccess();  // the kept slot's view, at the end of its animation
    EXPECT_EQ(kept.Level(), 2);
    EXPECT_TRUE(WorldMgr::Instance().isOnMerge);
    EXPECT_EQ(bus.Count(SendType::FreshMergeBtn), 0);

    RunSeconds(1.0f);
    EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
    for (const auto& floor : World().floorList) EXPECT_FALSE(floor->isOnMerge);
    EXPECT_EQ(bus.Count(SendType::FreshMergeBtn), 1);
    EXPECT_EQ(ports.adUnlockChecks, 1);
    EXPECT_EQ(kept.Level(), 2);
    EXPECT_EQ(World().step, 2);  // weights 10 + 5
    EXPECT_EQ(WorldMgr::Instance().FactorysPerSecondIncome(), incomeBefore);
}

// When no view reports (its world was left), FreshMerge applies the raise so memory matches the store.
TEST_F(MergeTest, FreshMergeRaisesAKeptSlotWhoseViewNeverReported) {
    Seed(1, {4, 4, 4});
    Boot();
    WorldMgr::Instance().isOnMerge = true;
    World().Merge();
    WorldMgr::Instance().ChangeWorld(2);
    RunSeconds(2.0f);
    EXPECT_EQ(Floor(1).Level(), 5);
    EXPECT_EQ(StoredLevel(1, 1), 5);
    EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
}

TEST_F(MergeTest, MergeWithoutAGroupChangesNothingAndClearsTheFlag) {
    Seed(1, {1, 2, 1, 8, 8, 8});
    Boot();
    Listen();
    WorldMgr::Instance().isOnMerge = true;
    const engine::LogCapture log;

    EXPECT_FALSE(WorldMgr::Instance().Merge());

    EXPECT_FALSE(WorldMgr::Instance().isOnMerge);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 2, 1, 8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (int floor = 1; floor <= 6; ++floor) {
        EXPECT_FALSE(Floor(floor).isOnMerge);
        EXPECT_EQ(StoredLevel(1, floor), Levels()[floor - 1]);
    }
    EXPECT_TRUE(bus.Entries().empty());
    EXPECT_TRUE(ports.merges.empty());
    EXPECT_EQ(log.Count("found no three equal tentacles"), 1);
    RunSeconds(2.0f);
    EXPECT_TRUE(bus.Entries().empty());
}

}  // namespace
