// The spline maths and the flight-path service.
#include <array>

#include "engine/core/Node.h"
#include "scene/Bezier.h"
#include "scene/BezierMgr.h"
#include "tests/scene/SceneFixture.h"

using engine::Vec3;

// The control points all lie on z = 2x with y = 0, so each sample can be checked against that line
// without knowing how the samples are spaced.
TEST(Bezier, AStraightThreePointTrackGivesSixteenPointsOnTheLine) {
    const std::array<Vec3, 3> track{Vec3{0, 0, 0}, Vec3{2, 0, 4}, Vec3{4, 0, 8}};
    const std::vector<Vec3> path = Bezier::GetTrackPoint(track);
    ASSERT_EQ(path.size(), 16u);
    EXPECT_EQ(path.front(), track.front());
    EXPECT_EQ(path.back(), track.back());
    // Starts at 1 because each point is compared with its predecessor; the strict comparison also
    // rules out repeated samples.
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].y, 0, 1e-5f);
        EXPECT_NEAR(path[i].z, 2 * path[i].x, 1e-4f);  // on the line
        EXPECT_GT(path[i].x, path[i - 1].x);            // and in order
    }
}

TEST(Bezier, TheCurvePassesItsInnerPointsAndTheEndsOnlySteer) {
    // The outer two points only bend the curve, which runs from points[1] to points[3]. That
    // leaves two segments, so t = 0.5 falls on their joint, points[2].
    const std::array<Vec3, 5> points{Vec3{-9, 5, 0}, Vec3{0, 0, 0}, Vec3{1, 2, 0}, Vec3{3, 0, 0}, Vec3{7, 7, 7}};
    struct Case {
        float t;
        Vec3 at;
    };
    for (const Case c : {Case{0, points[1]}, Case{0.5f, points[2]}, Case{1, points[3]}}) {
        const Vec3 v = Bezier::Interp(points, c.t);
        EXPECT_NEAR(Vec3::Distance(v, c.at), 0, 1e-5f) << c.t;
    }
}

TEST(Bezier, PaddingMirrorsTheEndsAndWrapsAClosedPath) {
    // Each end is padded by mirroring its neighbour: 2 * (0,0,0) - (1,0,0) gives (-1,0,0) in
    // front, and 2 * (1,1,0) - (1,0,0) gives (1,2,0) behind.
    const std::array<Vec3, 3> open{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}};
    const std::vector<Vec3> padded = Bezier::PathControlPointGenerator(open);
    ASSERT_EQ(padded.size(), 5u);
    EXPECT_EQ(padded.front(), (Vec3{-1, 0, 0}));
    EXPECT_EQ(padded.back(), (Vec3{1, 2, 0}));
    // The first and last points are equal, which marks the path as closed. The padding then comes
    // from across the seam: the second to last point goes in front and the second goes behind.
    const std::array<Vec3, 4> loop{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 0, 0}};
    const std::vector<Vec3> closed = Bezier::PathControlPointGenerator(loop);
    EXPECT_EQ(closed.front(), loop[2]);
    EXPECT_EQ(closed.back(), loop[1]);
}

TEST_F(SceneTest, AFlightEndsAtItsTargetAndCallsBackOnce) {
    engine::Node* item = session_->Scene().CreateNode("Flyer");
    int calls = 0;
    BezierMgr::Instance().AddFollow(item, {4, 0, 0}, 2, 0.5f, [&calls] { ++calls; }, false);
    Step(10);
    // Start and target both have y = 0, so any height here can only come from the arc.
    EXPECT_GT(item->Position().y, 0.1f);  // on the arc
    RunSeconds(1);
    EXPECT_EQ(item->Position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(BezierMgr::Instance().ListUse.empty());
}

TEST_F(SceneTest, ASecondFlightOfTheSameNodeStopsTheFirstWithoutItsCallback) {
    engine::Node* item = session_->Scene().CreateNode("Flyer");
    int first = 0, second = 0;
    BezierMgr::Instance().AddFollow(item, {4, 0, 0}, 1, 0.5f, [&first] { ++first; }, false);
    Step(5);
    // Starts while the first half-second flight is still under way. The targets lie on different
    // axes, so the final position shows which flight won.
    BezierMgr::Instance().AddFollow(item, {0, 0, 4}, 1, 0.5f, [&second] { ++second; }, false);
    RunSeconds(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(item->Position(), (Vec3{0, 0, 4}));
}

TEST_F(SceneTest, AFlightOfNoTimeNeverMovesAndNeverCallsBack) {
    engine::Node* item = session_->Scene().CreateNode("Flyer");
    int calls = 0;
    BezierMgr::Instance().AddFollow(item, {4, 0, 0}, 1, 0, [&calls] { ++calls; }, true);
    RunSeconds(1);
    EXPECT_EQ(item->Position(), Vec3::Zero());
    EXPECT_EQ(calls, 0);
    // Unlike a finished flight, which leaves ListUse empty, one with zero duration keeps its
    // entry.
    EXPECT_EQ(BezierMgr::Instance().ListUse.size(), 1u);
}
