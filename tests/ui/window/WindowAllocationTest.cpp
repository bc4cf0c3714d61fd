// Windows are created once and reused: after its first opening, opening and closing a window (its
// animation, mask and empty-area button included) allocates nothing.
#include "tests/ui/window/WindowFixture.h"

#include "tests/support/AllocationCount.h"
#include "ui/window/WindowInfo.h"

namespace {

using WindowAllocationTest = WindowFixture;

TEST_F(WindowAllocationTest, ReopeningAWindowAllocatesNothing) {
    recordHooks = false;
    WindowInfo* info = WinEmpty::Instance()->windowInfo();
    info->mask = true;
    info->openAnimType = info->closeAnimType = OpenAnimType::ScaleAndAlpha;
    const auto cycle = [this] {
        Mgr().OpenWindow<WinEmpty>();
        Mgr().OpenWindow<WinC>();
        Seconds(0.4);
        TapAt({0, 600});  // the empty-area close
        Mgr().CloseWindow<WinC>();
        Seconds(0.4);
    };
    cycle();
    const std::size_t before = testalloc::Count();
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(testalloc::Count() - before, 0u);
    EXPECT_FALSE(WinEmpty::Instance()->hasOpen);
    recordHooks = true;
}

}  // namespace
