// Pixel checks of the offscreen renderer on Mesa's software rasteriser: only faults a look at a
// screenshot could miss or that would hide everything (a wrong clear, a hole that is not dark, glyphs
// that do not draw, a fill that cuts on the wrong side, a lost context that comes back blank).
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/OffscreenFixture.h"

namespace {

using namespace offscreen_test;

TEST_F(OffscreenPixels, BackgroundShowsWhereNothingIsDrawn) {
    AddCamera({0.2f, 0.4f, 0.8f, 1});
    AddMesh("box", {0, 0, 0}, {2, 2, 2}, {1, 0.5f, 0.1f, 1});
    Draw();
    const Rgb corner = Pixel(2, 2);
    EXPECT_NEAR(corner.r, 51, 1);
    EXPECT_NEAR(corner.g, 102, 1);
    EXPECT_NEAR(corner.b, 204, 1);
    const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, centre.b) << "the box covers the centre in its own colour";
}

TEST_F(OffscreenPixels, HoleIsDarkOnBrightGround) {
    AddCamera({0.5f, 0.7f, 0.9f, 1});
    AddMesh("plane", {0, 0, 0}, {40, 1, 40}, {0.9f, 0.9f, 0.6f, 1});
    AddMesh("disc", {0, 0.01f, 0}, {3, 1, 3}, {0, 0, 0, 1});
    Draw();
    EXPECT_LT(Pixel(kWidth / 2, kHeight / 2).Brightness(), 20);
    EXPECT_GT(Pixel(20, kHeight / 2).Brightness(), 150);
}

TEST_F(OffscreenPixels, TextDrawsItsGlyphsIncludingTheFullWidthColon) {
    AddCamera({0, 0, 0, 1});
    auto* text = AddUiNode({0, 0}, {600, 200})->AddComponent<Text>();
    text->SetFontSize(160);
    text->SetText("\xEF\xBC\x9A");  // U+FF1A
    Draw();
    // The colon is two small dots one above the other: lit rows in two runs, lit columns narrow.
    int litColumns = 0, rowRuns = 0;
    bool previousLit = false;
    for (int y = 0; y < kHeight; ++y) {
        bool lit = false;
        for (int x = 0; x < kWidth && !lit; ++x) lit = Pixel(x, y).Brightness() > 128;
        rowRuns += lit && !previousLit;
        previousLit = lit;
    }
    for (int x = 0; x < kWidth; ++x) {
        bool lit = false;
        for (int y = 0; y < kHeight && !lit; ++y) lit = Pixel(x, y).Brightness() > 128;
        litColumns += lit;
    }
    EXPECT_EQ(rowRuns, 2);
    EXPECT_GT(litColumns, 3);
    EXPECT_LT(litColumns, 160 * kWidth / 750 / 4) << "wider than a colon's dots: the fallback glyph?";
}

TEST_F(OffscreenPixels, FillAmountCutsOnTheOriginsSide) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        Vec2 lit, dark;  // points from the image's centre (the image is 400 x 400)
    };
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.5f, {-100, 0}, {100, 0}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.5f, {100, 0}, {-100, 0}},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.25f, {0, -150}, {0, 0}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.25f, {0, 150}, {0, 0}},
        {"radial from the bottom, clockwise", FillMethod::Radial360, 0, 0.25f, {-100, -100}, {100, -100}},
        {"radial from the top, clockwise", FillMethod::Radial360, 2, 0.25f, {100, 100}, {-100, 100}},
    };
    AddCamera({0, 0, 0, 1});
    auto* image = AddUiNode({0, 0}, {400, 400})->AddComponent<Image>();
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        Draw();
        EXPECT_GT(PixelAtPoint(c.lit.x, c.lit.y).Brightness(), 200) << c.name;
        EXPECT_LT(PixelAtPoint(c.dark.x, c.dark.y).Brightness(), 20) << c.name;
    }
}

// The renderer must not take a mesh made where a freed one lay, with as many vertices and the same
// version, for the old one: the new one is drawn, not the old GPU copy.
TEST_F(OffscreenPixels, MeshMadeAtAFreedMeshsAddressIsDrawnAsItself) {
    AddCamera({0, 0, 0, 1});
    auto* look = scene_.CreateNode("Ground")->AddComponent<MeshRenderer>();
    look->SetColor({1, 1, 1, 1});
    alignas(Mesh) std::byte storage[sizeof(Mesh)];
    const auto quadAt = [&storage](float left, float right) {
        Mesh* mesh = new (storage) Mesh;
        mesh->positions = {{left, 0, -3}, {right, 0, -3}, {right, 0, 3}, {left, 0, 3}};
        mesh->normals.assign(4, {0, 1, 0});
        mesh->indices = {0, 2, 1, 0, 3, 2};
        mesh->MarkChanged();
        return mesh;
    };
    const auto leftLit = [this] { return Pixel(kWidth / 4, kHeight / 2).Brightness() > 40; };
    const auto rightLit = [this] { return Pixel(kWidth * 3 / 4, kHeight / 2).Brightness() > 40; };

    Mesh* first = quadAt(-4, -0.5f);
    look->SetMesh(first);
    Draw();
    ASSERT_TRUE(leftLit());
    ASSERT_FALSE(rightLit());

    first->~Mesh();
    Mesh* second = quadAt(0.5f, 4);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    look->SetMesh(second);
    Draw();
    EXPECT_FALSE(leftLit()) << "the freed mesh's GPU copy was drawn";
    EXPECT_TRUE(rightLit());
    look->SetMesh(nullptr);
    second->~Mesh();
}

// A browser drops the context with every name in it; the renderer must rebuild all of it from the CPU
// side. A second context stands in for the restored one: a name kept from the first refers to nothing
// there, so anything not rebuilt draws wrong.
TEST_F(OffscreenPixels, ALostContextIsRebuiltToTheSamePicture) {
    AddCamera({0.2f, 0.4f, 0.8f, 1});
    AddMesh("plane", {0, 0, 0}, {40, 1, 40}, {0.9f, 0.9f, 0.6f, 1});
    AddMesh("box", {0, 1, 0}, {2, 2, 2}, {1, 0.5f, 0.1f, 1});
    AddUiNode({0, -200}, {200, 200})->AddComponent<Image>()->SetSprite(SpriteAtlas::Find("UI", "coin_32"));
    auto* text = AddUiNode({0, 300}, {600, 160})->AddComponent<Text>();
    text->SetFontSize(100);
    text->SetText("Gold 123");
    Draw();
    const std::vector<std::uint8_t> before = pixels_;

    renderer_->LoseContext();
    EXPECT_FALSE(renderer_->Ready());
    offscreen_.reset();
    offscreen_ = Offscreen::Create(kWidth, kHeight);
    ASSERT_NE(offscreen_, nullptr);
    renderer_->RestoreContext();
    ASSERT_TRUE(renderer_->Ready());
    Draw();

    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != pixels_[i];
    EXPECT_EQ(differing, 0u) << "the rebuilt frame differs from the first";
    EXPECT_LT(PixelAtPoint(0, -200).b, PixelAtPoint(0, -200).r) << "the coin sprite is drawn, not plain";
}

// While the context is lost a frame draws nothing, not even its clear: every name it would use is gone.
TEST_F(OffscreenPixels, ALostContextDrawsNothingUntilItIsBack) {
    Node* camera = AddCamera({1, 0, 0, 1});
    Draw();
    ASSERT_GT(Pixel(10, 10).r, 200);

    renderer_->LoseContext();
    camera->GetComponent<Camera>()->SetBackground({0, 0, 1, 1});
    Draw();
    EXPECT_GT(Pixel(10, 10).r, 200) << "a frame was drawn while the context was lost";
    renderer_->RestoreContext();
    Draw();
    EXPECT_GT(Pixel(10, 10).b, 200);
}

}  // namespace
