// A world's slots and step, and the world manager: the current world, the change of world, the
// FloorUnlock message and the hole's capacity.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/model/BusRecorder.h"
#include "tests/model/EconomyFixture.h"

namespace {

using WorldTest = EconomyFixture;

TEST_F(WorldTest, FreshInstallStartsInWorldOneWithEmptyWorlds) {
    // Opened before Boot() so that it catches the start-up lines; a fresh store must not cause a
    // single one.
    const engine::LogCapture log;
    Boot();
    EXPECT_EQ(WorldMgr::Instance().GetCurWorldID(), 1);
    EXPECT_EQ(ports.worldChanges, 1);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(World(id).FloorsPerSecondIncome(), 0);
        EXPECT_EQ(World(id).step, 1);
        EXPECT_EQ(World(id).GetFloorUnlockNum(), 0);
        // A world without tentacles answers -1 here, not 0.
        EXPECT_EQ(World(id).GetMaxLevel(), -1);
        EXPECT_EQ(World(id).floorList.size(), 18u);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WorldTest, RepeatedFloorIdGivesOneSlot) {
    RefFloor repeat;
    // The table is keyed by ItemID, so row 40 stands beside row 2 although both name floor 2. The
    // world makes one slot per FloorID and keeps the row it met first.
    repeat.ItemID = 40;
    repeat.FloorID = 2;
    RefFloor::cacheMap.InsertOrAssign(40, repeat);
    Boot();
    EXPECT_EQ(World().floorList.size(), 18u);
    EXPECT_EQ(World().floorList[1]->refFloor->ItemID, 2);
}

// Level table weights 0, 10, 30 for levels 1, 2, 3; a tentacle's weight is 5, 10, 20, 40 by level.
TEST_F(WorldTest, StepIsTheLastLevelWhoseWeightTheTentaclesReach) {
    // The weights add up over the slots: levels 1 and 2 give 5 + 10 = 15, past 10 but short of 30,
    // so step 2; levels 1, 2 and 3 give 35, so step 3. Two level-1 tentacles give exactly 10,
    // which already counts as reached.
    const struct {
        std::initializer_list<int> levels;
        int step;
    } cases[] = {{{}, 1}, {{1}, 1}, {{2}, 2}, {{1, 2}, 2}, {{1, 2, 3}, 3}, {{8}, 3}, {{1, 1}, 2}};
    int world = 0;
    for (const auto& c : cases) {
        SetUp();
        SetLevelTable({{1, 0}, {2, 10}, {3, 30}});
        // Slots are stored under their world's id, so a new id for each case keeps the cases from
        // finding each other's tentacles.
        WorldInfo info(++world, nullptr);
        for (std::size_t i = 0; const int level : c.levels) info.floorList[i++]->FloorUnlock(level);
        info.FreshStep();
        EXPECT_EQ(info.step, c.step) << "case " << world;
    }
}

TEST_F(WorldTest, StepKeepsItsValueBelowTheFirstThreshold) {
    // The first threshold is 10 and not 0, so an empty world reaches no row at all and FreshStep()
    // has no step to pick.
    SetLevelTable({{1, 10}, {2, 20}});
    Seed(1, {3});  // weight 20
    Boot();
    ASSERT_EQ(World().step, 2);
    Floor(1).MergeReset();
    World().FreshStep();
    EXPECT_EQ(World().step, 2);  // no tentacle at all, still the step of the larger sum
    WorldInfo fresh(2, nullptr);
    EXPECT_EQ(fresh.step, 1);
}

TEST_F(WorldTest, AddFillsTheFirstEmptySlotOnly) {
    // Seed lists the levels slot by slot, with 0 for an empty one. The first and third are empty
    // here, and only the first may change.
    Seed(1, {0, 2, 0});
    Boot();
    World().FloorUnlock();
    EXPECT_EQ(Levels()[0], 1);
    EXPECT_EQ(Levels()[2], 0);
    EXPECT_EQ(World().GetFloorUnlockNum(), 2);
}

TEST_F(WorldTest, AdUnlockGivesTheFirstEmptySlotTheAskedLevel) {
    // Floor() counts from 1 and Levels() from 0. Slot 1 is taken, so slot 2 gets the tentacle,
    // with weight 5 doubled three times: 40 at level 4.
    Seed(1, {5});
    Boot();
    World().ADUnlock(4);
    EXPECT_EQ(Floor(2).Level(), 4);
    EXPECT_TRUE(Floor(2).Unlock());
    EXPECT_EQ(Floor(2).weight, 40);
    EXPECT_EQ(StoredLevel(1, 2), 4);
    EXPECT_EQ(World().GetMaxLevel(), 4);
}

TEST_F(WorldTest, AdUnlockOfALevelOutsideOneToEightUnlocksNothing) {
    Seed(1, {5});
    Boot();
    engine::LogCapture log;
    // The level just below the range, the one just above it and a negative one; each must leave
    // its own line in the log.
    for (const int level : {0, 9, -3}) {
        World().ADUnlock(level);
        EXPECT_EQ(Floor(2).Level(), 0) << level;
    }
    EXPECT_EQ(log.Count("nothing unlocked"), 3);
}

TEST_F(WorldTest, FullWorldIgnoresAddAndAdUnlock) {
    Seed(1, std::initializer_list<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Boot();
    BusRecorder bus;
    // OnFloorNumChange serves as the witness: its absence shows that neither call changed a slot.
    bus.Listen<SendType::OnFloorNumChange>();
    World().FloorUnlock();
    World().ADUnlock(3);
    EXPECT_EQ(bus.Entries().size(), 0u);
    EXPECT_EQ(World().FloorUnlockNumCheck(), 18);
    bus.Unlisten();
}

TEST_F(WorldTest, FloorUnlockMessageWithoutAndWithALevel) {
    Boot();
    // Without an argument the level is 1. The second message finds slot 1 filled and puts its
    // level 5 into slot 2.
    Send::SendMsg(SendType::FloorUnlock);
    Send::SendMsg(SendType::FloorUnlock, {Arg{5}});
    EXPECT_EQ(Levels()[0], 1);
    EXPECT_EQ(Levels()[1], 5);
}

// The hole of Expand level e holds exactly 2 (e + 1) tentacles.
TEST_F(WorldTest, HoleIsFullOnlyAtExactCapacity) {
    // Expand 1 holds 2 x (1 + 1) = 4, so 3 and also 5 tentacles count as not full: the test is for
    // equality, not for at least. Expand 8 holds 18, the number of slots.
    const struct {
        int expand;
        int tentacles;
        bool full;
    } cases[] = {{1, 3, false}, {1, 4, true}, {1, 5, false}, {2, 4, false}, {2, 6, true}, {8, 18, true}};
    for (const auto& c : cases) {
        SetUp();
        LocalSave::SetInt(SaveKeys::Upgrade(1, "Expand", SaveKeys::LEVEL), c.expand);
        for (int floor = 1; floor <= c.tentacles; ++floor) {
            // A tentacle is stored as two values, its level and its unlock flag, and both are
            // written before Boot() reads them.
            LocalSave::SetInt(SaveKeys::Floor(1, floor, SaveKeys::LEVEL), 2);
            LocalSave::SetBool(SaveKeys::Floor(1, floor, SaveKeys::UNLOCK), true);
        }
        Boot();
        EXPECT_EQ(WorldMgr::Instance().FloorUnlockNumCheck(), c.full)
            << "Expand " << c.expand << ", " << c.tentacles << " tentacles";
    }
}

TEST_F(WorldTest, ChangeWorldStoresFirstThenAnnouncesAndCleansTheOldWorld) {
    Seed(1, {1, 2});
    Seed(3, {4});
    Boot();
    Floor(1).isUsing = true;
    Floor(2).isOnMerge = true;
    int storedWhenAnnounced = 0;
    // Reads the store from inside the WorldChange message. A look after ChangeWorld() returns
    // would find 3 in either order; only a listener can tell that the id was stored before the
    // announcement.
    struct Probe {
        int* seen;
        void On(const Args&) { *seen = LocalSave::GetInt(SaveKeys::CURRENTWORLDID, 0); }
    } probe{&storedWhenAnnounced};
    const Send::Connection probing = Send::RegisterMsg<&Probe::On>(SendType::WorldChange, &probe);
    BusRecorder bus;
    bus.Listen<SendType::WorldChange, SendType::OnFloorNumChange>();

    WorldMgr::Instance().ChangeWorld(3);

    EXPECT_EQ(storedWhenAnnounced, 3);
    ASSERT_EQ(bus.Types(), (std::vector{SendType::WorldChange, SendType::OnFloorNumChange}));
    // The message carries the id of the world being left, 1, not of the one entered.
    EXPECT_EQ(std::get<int>(bus.Entries()[0].args.at(0)), 1);
    EXPECT_EQ(ports.loadings, 1);
    EXPECT_FALSE(Floor(1).isUsing);
    EXPECT_FALSE(Floor(2).isOnMerge);
    EXPECT_EQ(WorldMgr::Instance().FactorysPerSecondIncome(), 2000.0 / 2);  // level 4 in world 3: G(6) / 2
    EXPECT_EQ(UpgradeMgr::Instance().curInfo->WorldID, 3);

    // Changing to the world that is already current does nothing: no message and no second
    // loading.
    bus.Clear();
    WorldMgr::Instance().ChangeWorld(3);
    EXPECT_TRUE(bus.Entries().empty());
    EXPECT_EQ(ports.loadings, 1);
}

// Start-up refreshes the current world only; a world entered later must not lose its Income bonus.
TEST_F(WorldTest, WorldEnteredAfterARestartEarnsWithItsIncomeLevel) {
    // The game starts in world 2, so world 1 and its Income level 2 are not touched until
    // ChangeWorld(1). The level-3 tentacle then gains 20 x (2 + 1) = 60, and the income per second
    // is half of that.
    LocalSave::SetInt(SaveKeys::CURRENTWORLDID, 2);
    LocalSave::SetInt(SaveKeys::Upgrade(1, "Income", SaveKeys::LEVEL), 2);
    Seed(1, {3});
    Boot();
    WorldMgr::Instance().ChangeWorld(1);
    EXPECT_EQ(Floor(1).gain, 60);
    EXPECT_EQ(WorldMgr::Instance().FactorysPerSecondIncome(), 30);
}

TEST_F(WorldTest, StoredWorldIdThatNamesNoWorldFallsBackToWorldOne) {
    // An id past the last world, 0, a negative one, and a text where a number belongs; in the text
    // case the id only labels a failure.
    const struct {
        bool asText;
        int id;
    } cases[] = {{false, 9}, {false, 0}, {false, -2}, {true, 0}};
    for (const auto& c : cases) {
        SetUp();
        if (c.asText) LocalSave::SetString(SaveKeys::CURRENTWORLDID, "two");
        else LocalSave::SetInt(SaveKeys::CURRENTWORLDID, c.id);
        const engine::LogCapture log;
        Boot();
        EXPECT_EQ(WorldMgr::Instance().GetCurWorldID(), 1) << c.id;
        // Compares addresses: the current world must be the manager's own world 1, not a copy with
        // equal values.
        EXPECT_EQ(WorldMgr::Instance().GetCurrentWorldInfo(), &World(1));
        EXPECT_EQ(log.Count("CurrentWorldID"), 1) << c.id;
    }
    // An id that does exist must still be honoured, so the fallback may not catch every stored
    // value.
    LocalSave::SetInt(SaveKeys::CURRENTWORLDID, 2);
    Boot();
    EXPECT_EQ(WorldMgr::Instance().GetCurWorldID(), 2);
}

}  // namespace
