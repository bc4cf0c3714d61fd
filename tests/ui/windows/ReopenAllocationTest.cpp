// The windows the player opens again and again allocate nothing once each has opened once. The game
// runs without a tentacle here, so the world scene stands still and every allocation is a window's.
#include "tests/ui/windows/WindowsFixture.h"

#include "tests/support/AllocationCount.h"
#include "ui/window/GameStateMgr.h"
#include "ui/windows/ADWindow.h"
#include "ui/windows/SynthesisWindow.h"
#include "ui/windows/VexaMsgTipWindow.h"

using namespace windowtest;

namespace {

class WindowReopening : public WindowsTest {
protected:
    // Allocations of one open-and-close cycle of `open`/`close`, after a first cycle.
    std::size_t CycleAllocations(const std::function<void()>& open, const std::function<void()>& close) {
        for (int round = 0; round < 2; ++round) {
            const std::size_t before = testalloc::Count();
            open();
            game.Step(30);
            close();
            game.Step(30);
            if (round == 1) return testalloc::Count() - before;
        }
        return 0;
    }
};

TEST_F(WindowReopening, MapAndOffersAllocateNothingAfterTheirFirstOpening) {
    BootToMain();
    struct Case { const char* name; std::function<void()> open; };
    const Case cases[] = {
        {"MapWindow", [] { WindowMgr::Instance().OpenWindow("MapWindow"); }},
        {"ADWindow", [] { ADWindow::Instance()->OpenADWindow(ADType::Boost); }},
        {"ADFreeWindow", [] { WindowMgr::Instance().OpenWindow("ADFreeWindow"); }},
        {"RateWindow", [] { WindowMgr::Instance().OpenWindow("RateWindow"); }},
        {"VexaMsgTipWindow", [] { VexaMsgTipWindow::Instance()->ShowTip("Please wait, AD not ready"); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CycleAllocations(c.open, [&] { WindowMgr::Instance().CloseWindow(c.name); }), 0u) << c.name;
}


// A merge of a level presented before: the merge window plays its animation again (its end asks the
// ad manager for an interstitial, whose log line is the ad manager's business).
TEST_F(WindowReopening, MergeWindowAllocatesNothingAfterItsFirstOpening) {
    BootToMain();
    SynthesisWindow::Instance()->SetData(1, 10);
    game.RunSeconds(2.5);
    ASSERT_FALSE(IsOpen("SynthesisWindow"));
    CloseNewTentacleWindow();  // level 2 was new
    SynthesisWindow::Instance()->SetData(1, 10);
    game.RunSeconds(2.5);

    const std::size_t before = testalloc::Count();
    SynthesisWindow::Instance()->SetData(1, 10);
    game.RunSeconds(SynthesisWindow::kFallbackSeconds - 0.2f);
    EXPECT_EQ(testalloc::Count() - before, 0u);
    EXPECT_TRUE(IsOpen("SynthesisWindow"));
    game.RunSeconds(1);
    EXPECT_FALSE(IsOpen("SynthesisWindow"));
}

// A change of world passes through the loading window and reopens the top bar and the main window.
TEST_F(WindowReopening, MainScreenAllocatesNothingWhenItReturns) {
    BootToMain();
    const auto loading = [] { GameStateMgr::Instance().SwitchState(GameState::Loading); };
    const auto wait = [&] { game.RunSeconds(1.5); };
    CycleAllocations(loading, wait);
    EXPECT_EQ(CycleAllocations(loading, wait), 0u);
}

}  // namespace
