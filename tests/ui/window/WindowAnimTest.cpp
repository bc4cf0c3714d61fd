// Open and close animations: the order of the hooks with and without an animation, the unscaled
// clock, and a close or an open that interrupts the other's animation.
#include "tests/ui/window/WindowFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/window/WindowInfo.h"

using engine::Vec3;
using Strings = std::vector<std::string>;

namespace {

using WindowAnimTest = WindowFixture;

// All cases reuse the one WinAnim instance, so each pass must end with the window closed and its
// hooks read, or the next would start from the wrong state.
TEST_F(WindowAnimTest, HooksRunInOrderWithAndWithoutAnAnimation) {
    struct Case {
        OpenAnimType type;
        bool immediate;  // OnOpen / OnClose run inside the call
    };
    // None and Custom call OnOpen and OnClose inside the call itself; the other four wait for the
    // end of the animation.
    for (const Case c : {Case{OpenAnimType::None, true}, Case{OpenAnimType::Position, false},
                         Case{OpenAnimType::Scale, false}, Case{OpenAnimType::Alpha, false},
                         Case{OpenAnimType::ScaleAndAlpha, false}, Case{OpenAnimType::Custom, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        WindowInfo* info = WinAnim::Instance()->windowInfo();
        info->openAnimType = info->closeAnimType = c.type;
        info->defaultPos = {0, -1500, 0};
        // Drops what was recorded so far, such as the InitCtrl of the first pass, when Instance()
        // creates the window.
        Calls();
        engine::LogCapture log;

        Mgr().OpenWindow<WinAnim>();
        const Strings opening{"Anim:OnPreOpen", "Anim:InitMsg"};
        Strings expected = opening;
        if (c.immediate) expected.push_back("Anim:OnOpen");
        EXPECT_EQ(Calls(), expected);
        // Custom only logs this text, once per opening, and then goes on as if there were no
        // animation.
        EXPECT_EQ(log.Count("未实现"), c.type == OpenAnimType::Custom ? 1 : 0);
        // The window's animTime is 0.3 s. The first check comes at 0.2 s, before the end, and the
        // second at 0.35 s, just after it.
        Seconds(0.2);
        EXPECT_TRUE(Calls().empty());
        Seconds(0.15);
        EXPECT_EQ(Calls(), c.immediate ? Strings{} : Strings{"Anim:OnOpen"});
        engine::Node* node = WinAnim::Instance()->GetNode();
        // Whichever of position, scale and alpha was animated, all three must end at their resting
        // values, even with defaultPos set far below the screen.
        EXPECT_EQ(node->LocalScale(), Vec3::One());
        EXPECT_EQ(node->LocalPosition(), Vec3::Zero());
        EXPECT_FLOAT_EQ(WinAnim::Instance()->canvasGroup->Alpha(), 1);

        Mgr().CloseWindow<WinAnim>();
        // Messages are cleared before OnPreClose, whereas on opening OnPreOpen comes before
        // InitMsg.
        expected = {"Anim:ClearMsg", "Anim:OnPreClose"};
        if (c.immediate) expected.push_back("Anim:OnClose");
        EXPECT_EQ(Calls(), expected);
        Seconds(0.35);
        EXPECT_EQ(Calls(), c.immediate ? Strings{} : Strings{"Anim:OnClose"});
        EXPECT_FALSE(node->ActiveSelf());
    }
}

TEST_F(WindowAnimTest, AnimationsRunOnTheUnscaledClock) {
    // This is global state; the fixture's TearDown sets it back to 1 for the tests that follow.
    engine::Time::timeScale = 0;
    Mgr().OpenWindow<WinAnim>();
    Calls();
    Seconds(0.2);
    EXPECT_TRUE(Calls().empty());
    Seconds(0.15);
    EXPECT_EQ(Calls(), Strings{"Anim:OnOpen"}) << "0.3 s after opening though the game clock stands still";
}

// The close comes 0.1 s into an animation of 0.3 s. Waiting a full second passes the moment when
// the cancelled OnOpen would have run.
TEST_F(WindowAnimTest, ACloseDuringTheOpenAnimationCancelsItsOnOpen) {
    Mgr().OpenWindow<WinAnim>();
    Seconds(0.1);
    Mgr().CloseWindow<WinAnim>();
    Seconds(1);
    const Strings calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Anim:OnOpen"), 0);
    EXPECT_EQ(calls.back(), "Anim:OnClose");
    EXPECT_FALSE(WinAnim::Instance()->GetNode()->ActiveSelf());
}

// The first wait of 0.5 s lets the opening finish, so only the close is interrupted. The list
// therefore holds two OnOpen calls and must end with the second.
TEST_F(WindowAnimTest, AnOpenDuringTheCloseAnimationCancelsItsOnClose) {
    Mgr().OpenWindow<WinAnim>();
    Seconds(0.5);
    Mgr().CloseWindow<WinAnim>();
    Seconds(0.1);
    Mgr().OpenWindow<WinAnim>();
    Seconds(1);
    const Strings calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Anim:OnClose"), 0);
    EXPECT_EQ(calls.back(), "Anim:OnOpen");
    EXPECT_TRUE(WinAnim::Instance()->GetNode()->ActiveSelf());
    EXPECT_EQ(WinAnim::Instance()->GetNode()->LocalScale(), Vec3::One());
}

TEST_F(WindowAnimTest, ScaleAndAlphaClosedMidOpenEndsTransparentNotFadedBackIn) {
    WindowInfo* info = WinAnim::Instance()->windowInfo();
    info->openAnimType = info->closeAnimType = OpenAnimType::ScaleAndAlpha;
    Mgr().OpenWindow<WinAnim>();
    Seconds(0.1);
    Mgr().CloseWindow<WinAnim>();
    // The close has 0.01 s left here, so alpha is compared with 0.1 and not with 0. An opening
    // fade still running would have reached its end 0.2 s after the close and left alpha near 1.
    Seconds(0.29);
    EXPECT_LT(WinAnim::Instance()->canvasGroup->Alpha(), 0.1f);
}

}  // namespace
