// Faults the world scene guards against: instances that pile up with every change of world, nodes
// returned to a pool twice, tentacles left busy by a fleeing object, objects without grab markers,
// and a change of world in the middle of a merge.
#include <algorithm>
#include <set>

#include "framework/assets/InstantiateMgr.h"
#include "scene/FXProxy.h"
#include "scene/ObjectKinds.h"
#include "scene/TentacleProxy.h"
#include "tests/scene/SceneFixture.h"

namespace {

int CountNamed(const engine::Node* node, const std::string& name) {
    int n = node->Name() == name;
    for (int i = 0; i < node->ChildCount(); ++i) n += CountNamed(node->Child(i), name);
    return n;
}

int CountNamed(engine::Scene& scene, const std::string& name) {
    int n = 0;
    for (int i = 0; i < scene.RootCount(); ++i) n += CountNamed(scene.Root(i), name);
    return n;
}

// No pool lists a node twice, and no node is both pooled and in a world.
void ExpectPoolsSound(const WorldView& view) {
    std::set<engine::Node*> pooled;
    for (const auto& [key, list] : InstantiateMgr::Instance().ObjectPoolDic)
        for (engine::Node* node : list) {
            EXPECT_TRUE(pooled.insert(node).second) << key;
            EXPECT_FALSE(view.objectDic.contains(node)) << key;
        }
}

}  // namespace

TEST_F(SceneTest, ChangingWorldReusesTheHiddenHoleAndTentacles) {
    AddTentacles(3);
    WorldMgr::Instance().ChangeWorld(2);
    AddTentacles(2);
    WorldMgr::Instance().ChangeWorld(1);
    const int holes = CountNamed(session_->Scene(), "Hole_Hole");
    const int tentacles = CountNamed(session_->Scene(), "Tentacle_Tentacle");
    HoleView* hole = View().holeView;
    for (int round = 0; round < 5; ++round) {
        WorldMgr::Instance().ChangeWorld(2);
        RunSeconds(1);
        WorldMgr::Instance().ChangeWorld(1);
        RunSeconds(1);
    }
    EXPECT_EQ(CountNamed(session_->Scene(), "Hole_Hole"), holes);
    EXPECT_EQ(CountNamed(session_->Scene(), "Tentacle_Tentacle"), tentacles);
    EXPECT_EQ(View().holeView, hole);
    EXPECT_EQ(View().floorDic.size(), 3u);
    for (const auto& [id, floor] : View().floorDic) EXPECT_TRUE(floor->Shown());
}

TEST_F(SceneTest, AnObjectClearedByAChangeOfWorldIsNotClearedAgainWhenItsTweenEnds) {
    AddTentacles(1);
    View().curSpawnTime = 1e9f;
    struct Case {
        int level, variant;  // a fleeing walker, aircraft and a vanishing vehicle
    };
    for (const Case c : {Case{1, 6}, Case{1, 4}, Case{1, 7}}) {
        BaseProxy* object = Spawn(c.level, c.variant, Dir::Left);
        PlaceAhead(object, 3, -2);
        Step(2);  // it flees or vanishes
        ASSERT_TRUE(object->isRun);
        engine::Node* node = object->go;
        WorldMgr::Instance().ChangeWorld(2);
        WorldMgr::Instance().ChangeWorld(1);  // the new population takes pooled nodes again
        View().curSpawnTime = 1e9f;
        RunSeconds(2);  // the old tween would have ended by now
        ExpectPoolsSound(View());
        if (View().objectDic.contains(node)) {
            EXPECT_TRUE(node->ActiveSelf());  // taken again: still live in its new life
        }
    }
}

TEST_F(SceneTest, AnEffectReturnedByAChangeOfWorldIsNotReturnedAgainByItsPendingDelay) {
    engine::Node* where = session_->Scene().CreateNode("Where");
    Send::SendMsg(SendType::GetFX, {EnumArg(FXType::HurtFX), Arg{where}});
    engine::Node* fx = View().holeView->FX->Child(View().holeView->FX->ChildCount() - 1);
    RunSeconds(1.5);
    WorldMgr::Instance().ChangeWorld(2);
    EXPECT_FALSE(fx->ActiveSelf());  // gone with the change, not half a second later
    Step();
    // The next use takes the same node; the first use's delay must not take it back early.
    engine::Node* again = nullptr;
    for (int i = 0; i < 4 && again != fx; ++i) {
        again = InstantiateMgr::Instance().GetFromObjectPool("Particle", "HurtFX");
        again->SetActive(true);
        FXProxy::Show(again);
    }
    ASSERT_EQ(again, fx);
    RunSeconds(1);
    EXPECT_TRUE(fx->ActiveSelf());
    RunSeconds(1.2);
    EXPECT_FALSE(fx->ActiveSelf());
    ExpectPoolsSound(View());
}

// Each effect leaves the bus from inside the change of world's delivery: none may make it miss the next.
TEST_F(SceneTest, AChangeOfWorldReturnsEveryEffectShown) {
    engine::Node* where = session_->Scene().CreateNode("Where");
    engine::Node* fxRoot = View().holeView->FX;
    std::vector<engine::Node*> shown;
    for (int i = 0; i < 3; ++i) {
        Send::SendMsg(SendType::GetFX, {EnumArg(FXType::HurtFX), Arg{where}});
        shown.push_back(fxRoot->Child(fxRoot->ChildCount() - 1));
    }
    Step();
    WorldMgr::Instance().ChangeWorld(2);
    for (const engine::Node* fx : shown) EXPECT_FALSE(fx->ActiveSelf());
    ExpectPoolsSound(View());
}

TEST_F(SceneTest, AnAircraftThatFleesWhileAimedAtReleasesItsTentacles) {
    AddTentacles(1);
    View().curSpawnTime = 1e9f;
    ClearObjects();
    BaseProxy* plane = Spawn(1, 4, Dir::Right);
    PlaceAhead(plane, 12, 1);
    View().SetFloorTarget(plane->go);
    ASSERT_TRUE(Floor(1).isUsing);
    PlaceAhead(plane, 3, 1);
    Step();
    EXPECT_TRUE(plane->isRun);
    RunSeconds(1);
    EXPECT_FALSE(Floor(1).isUsing);
    BaseProxy* next = Spawn(1, 6);
    PlaceAhead(next, 40);
    View().SetFloorTarget(next->go);
    EXPECT_EQ(next->aimList.size(), 1u);
}

TEST_F(SceneTest, AnObjectWithoutGrabMarkersShowsNoneAndStillGetsGrabPoints) {
    data_.Write("Prefab/Target/Level_1/9.json", scenedata::ObjectJson(2, 1, false, false, false, -1));
    // -1 markers: not even the Center one
    BaseProxy* bare = Spawn(1, 9);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->tentList.empty());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bare->GetTarget(), bare->aimTarget);
    AddTentacles(1);
    bare->ShowTarget(bare->aimTarget, View().GetFloorView(1));  // nothing to show, nothing read
}

TEST_F(SceneTest, AChangeOfWorldDuringAMergeShowsTheRaisedTentacleOnReturn) {
    AddTentacles(3);
    RunSeconds(1);
    WorldMgr::Instance().isOnMerge = true;
    ASSERT_TRUE(WorldMgr::Instance().Merge());
    RunSeconds(0.5);
    WorldMgr::Instance().ChangeWorld(2);
    RunSeconds(2);  // the model completes the merge meanwhile
    WorldMgr::Instance().ChangeWorld(1);
    RunSeconds(0.5);
    EXPECT_EQ(Floor(1).Level(), 2);
    FloorView* kept = View().GetFloorView(1);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Shown());
    EXPECT_TRUE(kept->levelList[1]->ActiveSelf());
    EXPECT_FALSE(kept->levelList[0]->ActiveSelf());
    EXPECT_EQ(View().floorDic.size(), 1u);
    for (const auto& floor : World().floorList) EXPECT_FALSE(floor->isOnMerge);
    EXPECT_TRUE(kept->tentacleProxy->Enabled());
}

// The map never offers a world without a model; should one become current, no view is, and the
// view left behind (cleared and hidden) is never built into again.
TEST_F(SceneTest, AChangeToAWorldWithoutAModelLeavesNoCurrentView) {
    AddTentacles(2);
    WorldView* left = &View();
    const int tentacles = CountNamed(session_->Scene(), "Tentacle_Tentacle");
    WorldMgr::Instance().ChangeWorld(99);
    ASSERT_EQ(WorldMgr::Instance().GetCurrentWorldInfo(), nullptr);

    EXPECT_EQ(WorldViewMgr::Instance().currentWorldView, nullptr);
    AddTentacles(1);
    Send::SendMsg(SendType::Merge, {Arg{1}, Arg{2}});
    RunSeconds(1);
    EXPECT_TRUE(left->floorDic.empty());
    EXPECT_EQ(CountNamed(session_->Scene(), "Tentacle_Tentacle"), tentacles);
}
