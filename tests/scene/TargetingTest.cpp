// Which tentacles the world view sends at an object in reach.
#include <vector>

#include "tests/scene/SceneFixture.h"

namespace {

class Targeting : public SceneTest {
protected:
    // The boot has to run first because View() needs a live session; objects the start-up frame
    // may have spawned are then cleared.
    void SetUp() override {
        SceneTest::SetUp();
        View().curSpawnTime = 1e9f;  // only the objects a test makes
        ClearObjects();
    }
    // Tentacles of these levels on floors 1, 2, ...
    void Tentacles(const std::vector<int>& levels) {
        // The floors must be unlocked before they get a level: levels[0] goes to floor 1,
        // levels[1] to floor 2 and so on.
        AddTentacles(static_cast<int>(levels.size()));
        for (std::size_t i = 0; i < levels.size(); ++i) {
            FloorInfo& floor = Floor(static_cast<int>(i) + 1);
            floor.SetLevel(levels[i]);
            floor.Fresh();
        }
    }
    BaseProxy* ObjectOfLevel(int level) {
        // Variant 6 is the plain walker of level 1; at the other levels variant 1 walks and is
        // also flagged human.
        BaseProxy* object = Spawn(level, level == 1 ? 6 : 1);  // walkers
        // 40 units lies beyond the reach of 18 that HoleTest expects at Expand level 0, so the
        // hole does not aim at the object before the test calls SetFloorTarget.
        PlaceAhead(object, 40);
        return object;
    }
};

}  // namespace

TEST_F(Targeting, SendsJustEnoughFreeWeightOrEveryFreeTentacle) {
    Tentacles({1, 1, 1, 2});  // weights 5, 5, 5, 10
    BaseProxy* light = ObjectOfLevel(1);
    // A single weight of 5 is enough here, so floor 1 goes alone and the other three stay free for
    // the heavier object.
    View().SetFloorTarget(light->go);
    EXPECT_EQ(light->aimList.size(), 1u);
    EXPECT_TRUE(light->isOnAim);

    BaseProxy* heavy = ObjectOfLevel(2);  // 20: floors 2, 3 and 4 give 5 + 5 + 10
    View().SetFloorTarget(heavy->go);
    ASSERT_EQ(heavy->aimList.size(), 3u);
    EXPECT_EQ(heavy->aimList[0]->floorInfo->FloorID, 2);
    EXPECT_EQ(heavy->aimList[2]->floorInfo->FloorID, 4);

    BaseProxy* third = ObjectOfLevel(1);  // nothing left free
    View().SetFloorTarget(third->go);
    EXPECT_TRUE(third->aimList.empty());
    EXPECT_FALSE(third->isOnAim);
}

TEST_F(Targeting, BusyAndMergingTentaclesAreNeverSent) {
    struct Case {
        bool busy1, merging2;
        int expectedFloor;  // 0: none is sent
    };
    const Case cases[] = {{true, true, 3}, {true, false, 2}, {false, true, 1}};
    Tentacles({1, 1, 1});
    for (const Case& c : cases) {
        // Flags set for one case would otherwise carry over and change which floor the next case
        // expects.
        for (int id = 1; id <= 3; ++id) Floor(id).isUsing = Floor(id).isOnMerge = false;
        Floor(1).isUsing = c.busy1;
        Floor(2).isOnMerge = c.merging2;
        BaseProxy* object = ObjectOfLevel(1);
        View().SetFloorTarget(object->go);
        ASSERT_EQ(object->aimList.size(), 1u);
        EXPECT_EQ(object->aimList[0]->floorInfo->FloorID, c.expectedFloor);
        object->ClearData();
    }
    Floor(1).isUsing = Floor(2).isUsing = Floor(3).isUsing = true;
    BaseProxy* object = ObjectOfLevel(1);
    View().SetFloorTarget(object->go);
    EXPECT_TRUE(object->aimList.empty());
}

TEST_F(Targeting, AnObjectAlreadyAimedAtOrRunningGetsNoMoreTentacles) {
    Tentacles({1, 1, 1});
    // Level 2 asks for 20 and three level-1 tentacles give only 15, so all three go once the
    // object may be aimed at.
    BaseProxy* object = ObjectOfLevel(2);
    object->isRun = true;
    View().SetFloorTarget(object->go);
    EXPECT_TRUE(object->aimList.empty());
    object->isRun = false;
    View().SetFloorTarget(object->go);
    View().SetFloorTarget(object->go);  // every physics step while in reach
    EXPECT_EQ(object->aimList.size(), 3u);
}

TEST_F(Targeting, TentaclesAimedAtAnObjectClearedBeforeTheyArriveAreFreeAgain) {
    Tentacles({1, 1});
    // Two tentacles give 10 of the 20 needed, so both are sent.
    BaseProxy* object = ObjectOfLevel(2);
    View().SetFloorTarget(object->go);
    ASSERT_EQ(object->aimList.size(), 2u);
    ASSERT_TRUE(Floor(1).isUsing && Floor(2).isUsing);
    // No frame has run since the aiming, so the object goes while both tentacles are still on
    // their way.
    object->ClearData();
    RunSeconds(2);
    EXPECT_FALSE(Floor(1).isUsing);
    EXPECT_FALSE(Floor(2).isUsing);
    BaseProxy* next = ObjectOfLevel(1);
    View().SetFloorTarget(next->go);
    EXPECT_EQ(next->aimList.size(), 1u) << "the tentacles go for the next object";
}

TEST_F(Targeting, TheHoleReachSendsTentaclesAtObjectsThatComeWithinIt) {
    Tentacles({1});
    BaseProxy* object = ObjectOfLevel(1);
    // 10 units is within the reach, and nothing here calls SetFloorTarget: the physics steps have
    // to find the object.
    PlaceAhead(object, 10);
    Step(3);
    EXPECT_TRUE(object->isOnAim);
    EXPECT_TRUE(Floor(1).isUsing);
}

TEST_F(Targeting, GrabPointsGoMainFirstThenMarkersInOrderThenAtRandom) {
    BaseProxy* object = ObjectOfLevel(1);  // markers: Center, M1, M2
    ASSERT_EQ(object->tentList.size(), 3u);
    EXPECT_EQ(object->tentList[0]->Tag(), "Center");
    EXPECT_EQ(object->GetTarget(), object->aimTarget);
    EXPECT_EQ(object->GetTarget(), object->tentList[1]);
    // From the third call on no order is expected, so repeated draws only check that the result is
    // one of the three known points.
    for (int i = 0; i < 20; ++i) {
        engine::Node* later = object->GetTarget();
        EXPECT_TRUE(later == object->aimTarget || later == object->tentList[1] || later == object->tentList[2]);
    }
}
