/*
 * Checks that Letterbox fits a frame of fixed aspect into framebuffers of other shapes, centred
 * and in whole pixels.
 */
#include <gtest/gtest.h>

#include "engine/platform/Window.h"

namespace {

using engine::FrameRect;
using engine::Letterbox;

TEST(LetterboxTest, ThePortraitFrameKeepsItsShapeCentredInAnyFramebuffer) {
    struct Case { const char* name; int width, height; FrameRect frame; };
    const float aspect = 375.0f / 667.0f;
    // Odd leftovers round down: 1000 - 375 leaves 625, half is 312.5, so x is 312; likewise 1000 -
    // 667 gives y = 166. A minimised window of 0 x 0 must give an empty frame.
    const Case cases[] = {
        {"the window as opened", 375, 667, {0, 0, 375, 667}},
        {"twice the pixels (a high-density screen)", 750, 1334, {0, 0, 750, 1334}},
        {"widened: bars left and right", 1000, 667, {312, 0, 375, 667}},
        {"heightened: bars above and below", 375, 1000, {0, 166, 375, 667}},
        {"minimised", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const FrameRect r = Letterbox(c.width, c.height, aspect);
        EXPECT_EQ(r.x, c.frame.x) << c.name;
        EXPECT_EQ(r.y, c.frame.y) << c.name;
        EXPECT_EQ(r.width, c.frame.width) << c.name;
        EXPECT_EQ(r.height, c.frame.height) << c.name;
    }
}

}  // namespace
