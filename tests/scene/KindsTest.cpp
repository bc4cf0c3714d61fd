// The object kinds: lane placement, walking directions and speeds, the sign, fleeing.
#include <set>

#include "scene/ObjectKinds.h"
#include "tests/scene/SceneFixture.h"

namespace {

class Kinds : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        View().curSpawnTime = 1e9f;
        ClearObjects();
    }
};

}  // namespace

TEST_F(Kinds, EachKindTakesItsPlaceInItsLane) {
    struct Case {
        int level, variant;
        Dir lane;
        float minX, maxX, y;  // y < 0: not checked
    };
    const Case cases[] = {
        {1, 6, Dir::Right, 0.5f, 1.75f, -1},    // walker
        {1, 6, Dir::Left, -1.75f, -0.5f, -1},
        {5, 1, Dir::Right, 1.5f, 1.75f, -1},    // a level-5 walker keeps off the centre line
        {5, 1, Dir::Left, -1.75f, -1.5f, -1},
        {1, 4, Dir::Right, 0.2f, 3, 4},         // aircraft, at height
        {1, 4, Dir::Left, -3, -0.2f, 4},
        {1, 5, Dir::Left, -4.57f, -4.57f, -1},  // building, left side only
    };
    for (const Case& c : cases)
        for (int draw = 0; draw < 10; ++draw) {
            BaseProxy* object = Spawn(c.level, c.variant, c.lane);
            ASSERT_NE(object, nullptr);
            const engine::Vec3 at = object->go->Position();
            EXPECT_GE(at.x, c.minX - 1e-4f) << c.level << "/" << c.variant;
            EXPECT_LE(at.x, c.maxX + 1e-4f) << c.level << "/" << c.variant;
            if (c.y >= 0) {
                EXPECT_FLOAT_EQ(at.y, c.y);
            }
            object->ClearData();
        }
    EXPECT_EQ(Spawn(1, 5, Dir::Right), nullptr);  // a building drawn for the right lane: nothing
    EXPECT_TRUE(View().objectList.empty());
}

TEST_F(Kinds, WalkersPickTheirDirectionAndSpeedByLaneAndAnimal) {
    struct Case {
        int variant;  // 1 human, 2 cat, 3 dog, 6 plain walker
        Dir lane;
        std::set<MoveDir> allowed;
        float frontSpeed, backSpeed;
    };
    const Case cases[] = {
        {1, Dir::Right, {MoveDir::Front, MoveDir::Static}, 2, 4},
        {1, Dir::Left, {MoveDir::Static, MoveDir::Back}, 2, 4},
        {2, Dir::Right, {MoveDir::Front}, 1.5f, 4.5f},  // a cat never stands
        {2, Dir::Left, {MoveDir::Front, MoveDir::Back}, 1.5f, 4.5f},
        {3, Dir::Right, {MoveDir::Front}, 2, 4},  // nor does a dog, and it keeps the plain speeds
    };
    for (const Case& c : cases) {
        std::set<MoveDir> seen;
        for (int draw = 0; draw < 30; ++draw) {
            auto* walker = dynamic_cast<MoveObejct*>(Spawn(1, c.variant, c.lane));
            ASSERT_NE(walker, nullptr);
            seen.insert(walker->moveDir);
            const float expected = walker->moveDir == MoveDir::Front  ? c.frontSpeed
                                   : walker->moveDir == MoveDir::Back ? c.backSpeed
                                                                      : 3.0f;
            EXPECT_FLOAT_EQ(walker->moveSpeed, expected) << c.variant;
            walker->ClearData();
        }
        EXPECT_EQ(seen, c.allowed) << c.variant;
    }
}

TEST_F(Kinds, AHumanComingTowardTheHoleShowsItsSignOnceThenStandsAndFleesUnaimed) {
    AddTentacles(1);
    MoveObejct* walker = nullptr;
    while (!walker) {
        auto* drawn = dynamic_cast<MoveObejct*>(Spawn(1, 1, Dir::Left));
        if (drawn->moveDir == MoveDir::Back)
            walker = drawn;
        else
            drawn->ClearData();
    }
    PlaceAhead(walker, 14, -1);
    Floor(1).isUsing = true;  // no tentacle may come for it
    RunSeconds(0.5);
    EXPECT_TRUE(walker->hasGetSign);
    EXPECT_FLOAT_EQ(walker->moveSpeed, 3);
    RunSeconds(2.5);  // 6 units from the hole by now, and in the middle of its run-away
    EXPECT_TRUE(walker->isRun);
    EXPECT_EQ(walker->go->Tag(), "Untagged");
}
