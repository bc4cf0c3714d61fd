// Catching: the lift or struggle decision, the drop into the hole and its one earn report, and what a
// merge does to a held object.
#include "model/ADTimeMgr.h"
#include "model/CurrencyMgr.h"
#include "scene/SceneStats.h"
#include "tests/model/BusRecorder.h"
#include "tests/scene/SceneFixture.h"

namespace {

class Catching : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        View().curSpawnTime = 1e9f;
        ClearObjects();
    }
    FloorView* Tentacle(int id) { return View().GetFloorView(id); }
    // The object as if `floors` had been sent and had all arrived.
    void Hold(BaseProxy* object, std::initializer_list<int> floors) {
        for (int id : floors) {
            Floor(id).isUsing = true;
            object->OnAim(Tentacle(id));
        }
        for (int id : floors) object->OnCatch(Tentacle(id));
    }
};

}  // namespace

TEST_F(Catching, LiftOrStruggleIsDecidedATenthOfASecondOfBoostedTimeAfterTheLastArrival) {
    struct Case {
        int objectLevel;  // weight 5 or 20
        bool boost;
        int framesBefore;  // frames that must not yet decide
        bool lifted;
    };
    const Case cases[] = {{1, false, 5, true}, {2, false, 5, false}, {1, true, 2, true}};
    AddTentacles(2);
    for (const Case& c : cases) {
        ADTimeMgr::Instance().Boost = c.boost;
        BaseProxy* object = Spawn(c.objectLevel, c.objectLevel == 1 ? 6 : 4);
        PlaceAhead(object, 40);
        Hold(object, {1, 2});
        ASSERT_TRUE(object->isOnCatch);
        Step(c.framesBefore);
        EXPECT_FALSE(object->isOnFly);
        EXPECT_TRUE(object->isOnCatch);
        Step(2);
        EXPECT_EQ(object->isOnFly, c.lifted);
        EXPECT_FALSE(object->isOnCatch);
        if (!c.lifted) {
            EXPECT_EQ(object->go->Tag(), "Untagged");
            EXPECT_TRUE(object->isRun);  // a walker that was too heavy flees
            EXPECT_EQ(SceneStats::Get().struggles, 1);
        }
        RunSeconds(3);  // lifted and dropped, or fled
        EXPECT_FALSE(Floor(1).isUsing);
        EXPECT_FALSE(Floor(2).isUsing);
        ClearObjects();
    }
}

TEST_F(Catching, ALiftedObjectReportsItsGainOnceWhenItDropsBelowTheGround) {
    BusRecorder bus;
    bus.Listen<SendType::ShowEarn, SendType::GetFX>();
    AddTentacles(2);
    const double gain = Floor(1).gain + Floor(2).gain;
    const double before = CurrencyMgr::Instance().Gold();
    BaseProxy* object = Spawn(1, 6);
    PlaceAhead(object, 2);
    Hold(object, {1, 2});
    RunSeconds(5);
    EXPECT_EQ(bus.Count(SendType::ShowEarn), 1);
    EXPECT_EQ(SceneStats::Get().catches, 1);
    for (const auto& entry : bus.Entries())
        if (entry.type == SendType::ShowEarn) {
            EXPECT_DOUBLE_EQ(ArgAs<double>(entry.args, 0), gain);
        }
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - before, gain * 2);
    EXPECT_TRUE(View().objectList.empty());
}

// The tip may carry an object below the ground before it lets go: the report still waits for the
// drop, when the gain is counted, and comes once with all of it.
TEST_F(Catching, AnObjectCarriedBelowTheGroundBeforeItsDropStillEarnsItsFullGainOnce) {
    BusRecorder bus;
    bus.Listen<SendType::ShowEarn>();
    AddTentacles(2);
    const double gain = Floor(1).gain + Floor(2).gain;
    ASSERT_GT(gain, 0);
    const double before = CurrencyMgr::Instance().Gold();
    BaseProxy* object = Spawn(1, 6);
    PlaceAhead(object, 2);
    Hold(object, {1, 2});
    for (int frame = 0; frame < 600 && !object->isOnFly; ++frame) Step();
    ASSERT_TRUE(object->isOnFly);
    int carriedFrames = 0;
    for (; carriedFrames < 600 && !object->floorList.empty(); ++carriedFrames) {
        engine::Vec3 p = object->go->Position();
        p.y = -0.5f;  // low at the tip, above the line where a dropped object is cleared
        object->go->SetPosition(p);
        Step();
        if (!object->floorList.empty()) {
            EXPECT_EQ(bus.Count(SendType::ShowEarn), 0) << "reported while carried";
        }
    }
    ASSERT_GT(carriedFrames, 1);
    ASSERT_TRUE(object->floorList.empty()) << "never let go";
    RunSeconds(5);
    ASSERT_EQ(bus.Count(SendType::ShowEarn), 1);
    for (const auto& entry : bus.Entries())
        if (entry.type == SendType::ShowEarn) {
            EXPECT_DOUBLE_EQ(ArgAs<double>(entry.args, 0), gain);
        }
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - before, gain * 2);
    EXPECT_TRUE(View().objectList.empty());
}

TEST_F(Catching, AMergeThatTakesTheOnlyHoldingTentacleClearsTheObjectWithoutGold) {
    AddTentacles(3);
    RunSeconds(1);
    const double before = CurrencyMgr::Instance().Gold();
    BaseProxy* held = Spawn(1, 6);
    PlaceAhead(held, 40);
    Hold(held, {3});  // floor 3 merges into floor 1
    WorldMgr::Instance().isOnMerge = true;
    ASSERT_TRUE(WorldMgr::Instance().Merge());
    EXPECT_TRUE(held->IsCleared());
    RunSeconds(3);
    EXPECT_EQ(SceneStats::Get().catches, 0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before);
    for (int id = 1; id <= 3; ++id) EXPECT_FALSE(Floor(id).isOnMerge);
}

TEST_F(Catching, AMergeOfTheTentacleCarryingAnObjectClearsItAtOnce) {
    AddTentacles(3);
    RunSeconds(1);
    const double before = CurrencyMgr::Instance().Gold();
    BaseProxy* object = Spawn(1, 6);
    PlaceAhead(object, 40);
    Hold(object, {3});
    Step(8);
    ASSERT_TRUE(object->isOnFly);
    WorldMgr::Instance().isOnMerge = true;
    ASSERT_TRUE(WorldMgr::Instance().Merge());
    EXPECT_TRUE(object->IsCleared());
    RunSeconds(3);
    EXPECT_EQ(SceneStats::Get().catches, 0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before);
    EXPECT_EQ(Floor(1).Level(), 2);
    EXPECT_TRUE(View().GetFloorView(1)->Shown());
    EXPECT_FALSE(View().GetFloorView(3)->Shown());
}
