#include <gtest/gtest.h>

#include "tests/support/AllocationCount.h"
#include "tests/support/GameHarness.h"

namespace {

// A frame of the running game allocates nothing once the start-up is over.
TEST(FrameAllocationTest, SteadyFramesOfTheWholeGameAllocateNothing) {
    GameHarness game;
    game.RunSeconds(2);
    const std::size_t before = testalloc::Count();
    game.Step(70 * 60);  // seventy seconds: the once-a-minute offers come round too
    EXPECT_EQ(testalloc::Count() - before, 0u);
}

}  // namespace
