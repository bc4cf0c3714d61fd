// The camera: field of view by screen shape, pull-back by Expand level, the background colour cycle.
#include "engine/core/Node.h"
#include "engine/look/Camera.h"
#include "framework/tools/ToolMgr.h"
#include "model/UpgradeMgr.h"
#include "scene/CameraMgr.h"
#include "tests/scene/SceneFixture.h"

namespace {

// Checks the camera's field of view, its distance and its background colour, mostly on a running
// scene from the shared fixture. The manager's state is read directly, and time is advanced by
// hand, so the durations below are chosen to land before, inside or after a move or a colour
// blend. Colours are compared by converting the palette's hex strings the same way each time.
engine::Color Hex(const char* hex) { return ToolMgr::Instance().HexToColor(hex); }

// Allows for rounding in the blend; alpha is not compared.
void ExpectColor(engine::Color a, engine::Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
}

}  // namespace

TEST(CameraFieldOfView, WideningOnlyForScreensTallerThanTwoToOne) {
    struct Case {
        float aspect, fov;
    };
    // The aspect is width over height, so a smaller number is a taller screen. Exactly 0.5 already
    // gets the wide 70, while 0.5625 stays at 60.
    for (const Case c : {Case{0.5625f, 60}, Case{0.4615f, 70}, Case{0.5f, 70}, Case{0.75f, 60}})
        EXPECT_EQ(CameraMgr::FieldOfViewFor(c.aspect), c.fov) << c.aspect;
}

TEST_F(SceneTest, TheSceneGetsAMainCameraAtItsViewpoint) {
    CameraMgr& cameras = CameraMgr::Instance();
    ASSERT_NE(cameras.cam, nullptr);
    EXPECT_EQ(engine::Camera::Main(), cameras.cam);
    EXPECT_EQ(cameras.cam->GetNode()->Name(), "Main Camera");
    EXPECT_EQ(cameras.cam->FieldOfView(), 60);  // 750 x 1334
}

TEST_F(SceneTest, TheCameraBacksOffOneUnitAlongItsViewPerExpandLevel) {
    CameraMgr& cameras = CameraMgr::Instance();
    engine::Node* node = cameras.cam->GetNode();
    const engine::Vec3 forward = node->Rotation() * engine::Vec3{0, 0, 1};
    // The levels go up, down and up again to show that the offset counts from startPos and does
    // not add up: level 5 after 0 ends five units back, not eight.
    for (int level : {3, 0, 5}) {
        UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Expand)->SetLevel(level);
        cameras.FreshCamPos();
        RunSeconds(1.2);
        const engine::Vec3 expected = cameras.startPos - forward * static_cast<float>(level);
        EXPECT_NEAR(engine::Vec3::Distance(node->Position(), expected), 0, 1e-3f) << level;
    }
}

TEST_F(SceneTest, TheBackgroundStartsBlackInWorldOneAndBlendsThroughThePalette) {
    CameraMgr& cameras = CameraMgr::Instance();
    ExpectColor(cameras.cam->Background(), Hex("#000000"));
    RunSeconds(40);  // the world stands still: so does the cycle
    ExpectColor(cameras.cam->Background(), Hex("#000000"));
    AddTentacles(1);
    // Lands inside the blend, with the target already set; two seconds later the blend is over.
    RunSeconds(30.5);
    EXPECT_TRUE(cameras.isOnChange);
    EXPECT_EQ(cameras.targetColor, "#A0E2FF");
    RunSeconds(2);
    EXPECT_FALSE(cameras.isOnChange);
    ExpectColor(cameras.cam->Background(), Hex("#A0E2FF"));
}

TEST_F(SceneTest, EnteringWorldTwoRestartsThePalette) {
    CameraMgr& cameras = CameraMgr::Instance();
    // Moves the cycle on so that the restart shows. World 2 takes the first colour at once and
    // leaves the index at 1, so the next blend aims at the second.
    cameras.colorIndex = 3;
    WorldMgr::Instance().ChangeWorld(2);
    ExpectColor(cameras.cam->Background(), Hex("#A0E2FF"));
    EXPECT_EQ(cameras.colorIndex, 1);
    AddTentacles(1);
    RunSeconds(30.5);
    EXPECT_EQ(cameras.targetColor, "#1AF1C2");
    // Any other world keeps the colour and the place in the cycle.
    RunSeconds(2);
    WorldMgr::Instance().ChangeWorld(3);
    ExpectColor(cameras.cam->Background(), Hex("#1AF1C2"));
    EXPECT_EQ(cameras.colorIndex, 2);
}

TEST_F(SceneTest, ThePaletteWrapsAfterItsLastColour) {
    CameraMgr& cameras = CameraMgr::Instance();
    const char* expected[] = {"#A0E2FF", "#1AF1C2", "#FF94AA", "#FFD992", "#9E5DFF", "#A0E2FF"};
    for (const char* colour : expected) {
        // Calling the handler directly skips the waiting time. Five colours make up the palette,
        // so the sixth call returns to the first.
        cameras.OnFreshBackGround(NoArgs());
        EXPECT_EQ(cameras.targetColor, colour);
    }
}
