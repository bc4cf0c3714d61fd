// The renderer's steady frames allocate nothing. A program of its own: the allocation counter
// replaces the global operator new, and the GL driver's LLVM frees some of its memory through its
// own binding of operator delete, which AddressSanitizer reports as a mismatch; so under the
// sanitizer this check is skipped and the pixel tests next door stay checked.
#include <gtest/gtest.h>

#include "engine/look/BlobShadow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/OffscreenFixture.h"
#include "tests/support/AllocationCount.h"

namespace {

using namespace offscreen_test;

TEST_F(OffscreenPixels, SteadyFramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the driver's own operator delete trips the sanitizer's mismatch check";
#endif
    AddCamera({0.2f, 0.4f, 0.8f, 1});
    AddMesh("plane", {0, 0, 0}, {40, 1, 40}, {0.9f, 0.9f, 0.6f, 1});
    Node* box = AddMesh("box", {0, 0.5f, 0}, {1, 1, 1}, {1, 0.5f, 0.1f, 1});
    box->AddComponent<BlobShadow>();
    AddMesh("sphere", {2, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.5f, 1, 0.5f});  // blended
    auto* image = AddUiNode({0, 300}, {300, 120})->AddComponent<Image>();
    image->SetShape(ImageShape::Rounded);
    image->SetRadius(30);
    auto* text = AddUiNode({0, -300}, {600, 100})->AddComponent<Text>();
    text->SetText("<color=#FFCC00>1.5K</color> gold");
    for (int i = 0; i < 3; ++i) Draw();
    const std::size_t before = testalloc::Count();
    for (int i = 0; i < 10; ++i) {
        box->SetLocalPosition({0.1f * i, 0.5f, 0});
        driver_.StepFrame(1.0f / 60);
    }
    EXPECT_EQ(testalloc::Count() - before, 0u);
}

}  // namespace
