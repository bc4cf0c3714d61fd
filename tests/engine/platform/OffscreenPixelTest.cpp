// Pixel checks of the offscreen renderer on Mesa's software rasteriser: only faults a look at a
// screenshot could miss or that would hide everything (a wrong clear, a hole that is not dark, glyphs
// that do not draw, a fill that cuts on the wrong side).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

constexpr int kWidth = 375, kHeight = 667;

struct Rgb {
    int r, g, b;
    int Brightness() const { return (r + g + b) / 3; }
};

class OffscreenPixels : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(GAME_SOURCE_DATA_DIR);
        Scene::SetActive(&scene_);
        Screen::width = kWidth;
        Screen::height = kHeight;
        offscreen_ = Offscreen::Create(kWidth, kHeight);
        ASSERT_NE(offscreen_, nullptr) << "no EGL surfaceless context (Mesa's EGL and DRI drivers)";
        renderer_ = std::make_unique<GlesRenderer>();
        ASSERT_TRUE(renderer_->Ready());
        renderer_->SetTargetSize(kWidth, kHeight);
    }
    void TearDown() override {
        renderer_.reset();
        Scene::SetActive(nullptr);
    }

    Node* AddCamera(Color background) {
        Node* node = scene_.CreateNode("Camera");
        node->SetTag("MainCamera");
        node->SetLocalPosition({0, 7.5f, -10});
        node->SetLocalEulerAngles({35, 0, 0});
        node->AddComponent<Camera>()->SetBackground(background);
        return node;
    }

    Node* AddMesh(const char* primitive, Vec3 position, Vec3 scale, Color color) {
        Node* node = scene_.CreateNode(primitive);
        node->SetLocalPosition(position);
        node->SetLocalScale(scale);
        auto* renderer = node->AddComponent<MeshRenderer>();
        renderer->SetPrimitive(primitive);
        renderer->SetColor(color);
        return node;
    }

    // A UI layer filling the screen, and a node on it with a rect of `size` points at `position`.
    Node* AddUiNode(Vec2 position, Vec2 size) {
        if (!layer_) {
            Node* root = scene_.CreateNode("UIRoot");
            root->AddComponent<CanvasScaler>();
            layer_ = root->CreateChild("Layer");
            auto* rect = layer_->AddComponent<RectTransform>();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
            layer_->AddComponent<Canvas>();
        }
        Node* node = layer_->CreateChild("Item");
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return node;
    }

    void Draw() {
        offscreen_->Bind();
        driver_.SetRenderer(renderer_.get());
        driver_.StepFrame(1.0f / 60);
        offscreen_->ReadPixels(pixels_);
    }

    Rgb Pixel(int x, int y) const {  // from the top left
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
    }
    // Reference points (750 across, origin at the centre, y up) to pixels.
    Rgb PixelAtPoint(float x, float y) const {
        const float k = kWidth / 750.0f;
        return Pixel(static_cast<int>(kWidth * 0.5f + x * k), static_cast<int>(kHeight * 0.5f - y * k));
    }

    Scene scene_;
    FrameDriver driver_{scene_};
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<GlesRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    Node* layer_ = nullptr;
};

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

TEST_F(OffscreenPixels, SteadyFramesAllocateNothing) {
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
