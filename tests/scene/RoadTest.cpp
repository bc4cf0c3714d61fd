// The endless road: ground tiles and strips recycled without gaps, strips refilled, traffic formations.
#include <algorithm>
#include <set>
#include <utility>

#include "model/ADTimeMgr.h"
#include "scene/EnvProxy.h"
#include "scene/ObjectInfoProxy.h"
#include "tests/scene/SceneFixture.h"

namespace {

// Returns the z positions in ascending order, so neighbouring entries are neighbouring pieces
// whatever order the view's list has. The nodes and their list are left untouched.
std::vector<float> SortedZ(const std::vector<engine::Node*>& nodes) {
    std::vector<float> z;
    for (engine::Node* n : nodes) z.push_back(n->Position().z);
    std::sort(z.begin(), z.end());
    return z;
}

}  // namespace

TEST_F(SceneTest, GroundTilesAndStripsStayEvenlySpacedAtAnySpeed) {
    struct Case {
        float frame;
        bool boost;
    };
    // Each piece moves on its own, so float rounding lets the spacing drift by a hair; a gap would
    // be a whole frame's movement or more.
    constexpr float kGap = 0.02f;
    // The road stands still without a tentacle, and the spacing would then hold without anything
    // being recycled.
    AddTentacles(1);
    // The long frames make the road jump far in one step, so a piece can overshoot the near end by
    // a lot before it is recycled.
    for (const Case c : {Case{1.0f / 60, false}, Case{1.0f / 60, true}, Case{0.25f, true}, Case{2.0f, false}}) {
        ADTimeMgr::Instance().Boost = c.boost;
        for (int frame = 0; frame < 600; ++frame) {
            session_->StepFrame(c.frame);
            // Collected again every frame, since recycling changes the order of the view's lists.
            std::vector<engine::Node*> tiles, strips;
            for (PlaneProxy* tile : View().planeList) tiles.push_back(tile->go);
            for (EnvProxy* strip : View().envList) strips.push_back(strip->go);
            const std::vector<float> tz = SortedZ(tiles), sz = SortedZ(strips);
            for (std::size_t i = 1; i < tz.size(); ++i) ASSERT_NEAR(tz[i] - tz[i - 1], 49.9f, kGap) << frame;
            for (std::size_t i = 1; i < sz.size(); ++i) ASSERT_NEAR(sz[i] - sz[i - 1], 99.9f, kGap) << frame;
            // The nearest tile may trail by one spacing plus about one unit, so its z has to stay
            // above -50.901.
            ASSERT_GT(tz.front(), -49.9f - 1.001f);
            // The list runs front to back: the next tile to recycle is the nearest one.
            ASSERT_FLOAT_EQ(View().planeList.front()->go->Position().z, tz.front());
        }
    }
}

TEST_F(SceneTest, AStripAtExactlyTheNearEndIsRecycledAndRefilled) {
    EnvProxy* strip = View().envList.front();
    // Read before the update, because afterwards the back of the list is the recycled strip
    // itself.
    const float last = View().envList.back()->go->Position().z;
    engine::Vec3 p = strip->go->Position();
    p.z = -100;
    strip->go->SetPosition(p);
    // Only this strip is updated, so the others stay put and the expected place is simply last +
    // 99.9. At exactly -100 the strip must already count as past the end.
    strip->Update(1);
    EXPECT_NEAR(strip->go->Position().z, last + 99.9f, 1e-3f);
    EXPECT_EQ(View().envList.back(), strip);
    EXPECT_NE(strip->curEnv, nullptr);
}

TEST_F(SceneTest, EachLandscapeHoldsItsNumberOfSceneryObjectsAtItsSpacing) {
    struct Expect {
        std::size_t count;
        float spacing, spreadX;
    };
    std::set<int> seen;
    // The landscape is drawn at random, so strips are refilled until all four types have turned
    // up. The limit of 40 rounds keeps a type that never comes from looping forever; the check
    // after the loop then fails.
    for (int round = 0; round < 40 && seen.size() < 4; ++round) {
        for (EnvProxy* strip : View().envList) {
            // The old scenery has to go first, because the object counts below are exact.
            strip->ResetObject();
            strip->FreshEnv();
            strip->FreshBuild();
            const int type = static_cast<int>(strip->envType);
            seen.insert(type);
            // Type 1 holds 4 objects 20 apart, type 4 holds 3 objects 30 apart, and the other
            // types hold 18 objects 5 apart with a wider sideways spread.
            const Expect e = type == 1 ? Expect{4, 20, 1} : type == 4 ? Expect{3, 30, 1} : Expect{18, 5, 20};
            ASSERT_EQ(strip->objectList.size(), e.count) << type;
            for (std::size_t n = 0; n < e.count; ++n) {
                const engine::Vec3 at = strip->objectList[n]->LocalPosition();
                // Each object may stray half a unit from its slot: the third one of type 4 lies
                // between 59.5 and 60.5.
                EXPECT_NEAR(at.z, e.spacing * static_cast<float>(n), 0.5f + 1e-4f);
                EXPECT_LE(std::abs(at.x), e.spreadX);
                EXPECT_EQ(strip->objectList[n]->Parent(), strip->objectTF);
            }
        }
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SceneTest, TrafficFormationZeroPlacesSevenVehiclesAndLeavesOutOnePerLane) {
    struct Case {
        Dir lane;
        float missingX;  // the left-out offset (-1, 0, 0) or (1, 0, 0), moved into its lane
    };
    // The lane shifts the formation by 2 units outwards, so the gap at offset -1 ends up at x = -3
    // on the left and the one at offset 1 at x = 3 on the right.
    for (const Case c : {Case{Dir::Left, -1 - 2.0f}, Case{Dir::Right, 1 + 2.0f}}) {
        ClearObjects();
        View().curSpawnTime = 1e9f;
        View().SpawnTraffic(0, true, c.lane, 7, 0);
        ASSERT_EQ(View().objectList.size(), 7u);
        // A set drops duplicates, so seven entries prove that no two vehicles share a place.
        std::set<std::pair<float, float>> placed;
        for (BaseProxy* vehicle : View().objectList) {
            EXPECT_EQ(vehicle->info->objectType, ObjectType::Traffic);
            placed.insert({vehicle->go->Position().x, vehicle->go->Position().z});
        }
        EXPECT_EQ(placed.size(), 7u);
        EXPECT_FALSE(placed.contains({c.missingX, 30.0f}));
        const float shift = c.lane == Dir::Left ? -2.0f : 2.0f;
        // A neighbouring slot that must be filled: offset (-1, 1.25) lands at (-3, 31.25) on the
        // left and (1, 31.25) on the right.
        EXPECT_TRUE(placed.contains({-1 + shift, 30 + 1.25f}));
    }
}

TEST_F(SceneTest, TheOtherFormationsPlaceAllTheirVehicles) {
    for (std::size_t formation : {1u, 2u}) {
        ClearObjects();
        View().SpawnTraffic(2, true, Dir::Right, 8, formation);
        EXPECT_EQ(View().objectList.size(), 3u);
        for (BaseProxy* vehicle : View().objectList) EXPECT_GE(vehicle->go->Position().x, 1.0f);
    }
}

TEST_F(SceneTest, AWorldWithoutTentaclesStandsStillButIsPopulated) {
    const std::size_t population = View().objectList.size();
    EXPECT_GT(population, 10u);
    const float tileZ = View().planeList.front()->go->Position().z;
    RunSeconds(10);
    EXPECT_EQ(View().objectList.size(), population);
    EXPECT_FLOAT_EQ(View().planeList.front()->go->Position().z, tileZ);
}

TEST_F(SceneTest, BothLanesSpawnEveryTwoPointSevenToThreeSecondsOfBoostedTime) {
    AddTentacles(1);
    for (const bool boost : {false, true}) {
        ADTimeMgr::Instance().Boost = boost;
        const float perFrame = engine::kFixedStep * (boost ? 2.0f : 1.0f);  // boosted seconds
        std::vector<float> left, right;  // boosted time of each spawn
        // Seeded from the current timers, which carry over from the first pass to the second, so
        // the first frame is not mistaken for a spawn.
        float clock = 0, lastLeft = View().spawnTime, lastRight = View().rightSpawnTime;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Step();
            clock += perFrame;
            // A timer lower than it was a frame ago has been reset, and that is how a spawn is
            // recognised.
            if (View().spawnTime < lastLeft) left.push_back(clock);
            if (View().rightSpawnTime < lastRight) right.push_back(clock);
            lastLeft = View().spawnTime;
            lastRight = View().rightSpawnTime;
        }
        for (const auto* lane : {&left, &right}) {
            ASSERT_GT(lane->size(), 10u);
            // Only gaps between two recorded spawns count; the time up to the first one depends on
            // where the timer stood at the start.
            for (std::size_t i = 1; i < lane->size(); ++i) {
                const float interval = (*lane)[i] - (*lane)[i - 1];
                // Spawns are noticed only at the end of a frame, so a measured gap can be off by
                // one frame's worth of boosted time.
                EXPECT_GE(interval, 2.7f - perFrame) << boost;
                EXPECT_LE(interval, 3.0f + perFrame) << boost;
            }
        }
    }
}
