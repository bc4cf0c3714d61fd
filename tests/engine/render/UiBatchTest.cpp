// The UI batch on the CPU: where text lands in its rect, which layer draws on top, what a hidden
// or transparent subtree leaves out, and which quads pay for the shape's edge maths.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

class UiBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(GAME_SOURCE_DATA_DIR);
        Scene::SetActive(&scene_);
        Screen::width = 750;
        Screen::height = 1334;
        root_ = scene_.CreateNode("UIRoot");
        root_->AddComponent<CanvasScaler>();
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Node* Layer(int order) {
        Node* layer = root_->CreateChild("Layer");
        auto* rect = layer->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        layer->AddComponent<Canvas>()->SetSortingOrder(order);
        return layer;
    }
    static Node* Item(Node* parent, Vec2 size) {
        Node* node = parent->CreateChild("Item");
        node->AddComponent<RectTransform>()->SetSizeDelta(size);
        return node;
    }
    const UiBatch& Build() {
        UiLayout::ResolveAll();
        renderer_.DrawFrame(scene_);
        return renderer_.LastList().ui;
    }
    struct Box { float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f; };
    static float Area(const UiBatch& batch, int firstQuad, int endQuad) {
        float area = 0;
        for (int q = firstQuad; q < endQuad; ++q) {
            const UiVertex* v = &batch.vertices[static_cast<size_t>(q) * 4];
            area += std::abs((v[2].x - v[0].x) * (v[2].y - v[0].y));
        }
        return area;
    }
    static Box Bounds(const UiBatch& batch) {
        Box b;
        for (const UiVertex& v : batch.vertices) {
            b.left = std::min(b.left, v.x);
            b.right = std::max(b.right, v.x);
            b.top = std::min(b.top, v.y);
            b.bottom = std::max(b.bottom, v.y);
        }
        return b;
    }

    Scene scene_;
    Node* root_ = nullptr;
    NullRenderer renderer_;
};

TEST_F(UiBatchTest, TextSitsInItsRectAsItsAlignmentSays) {
    // A 400 x 200 rect centred on the 750 x 1334 screen: x 175..575, y 567..767 in pixels.
    struct Case { TextAlignment alignment; bool left, right, top, bottom; };  // which edges the text touches
    // At size 40 the word is far smaller than the rect, so it can touch at most one edge per axis,
    // and none when centred.
    const Case cases[] = {
        {TextAlignment::UpperLeft, true, false, true, false},
        {TextAlignment::MiddleCenter, false, false, false, false},
        {TextAlignment::LowerRight, false, true, false, true},
    };
    auto* text = Item(Layer(0), {400, 200})->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontSize(40);
    for (const Case& c : cases) {
        text->SetAlignment(c.alignment);
        const Box b = Bounds(Build());
        const float slack = 12;  // the glyphs' side bearings and the distance field's margin
        // The comparison works both ways: an edge marked false must stay at least 12 pixels away
        // from the text.
        EXPECT_EQ(std::abs(b.left - 175) < slack, c.left) << static_cast<int>(c.alignment);
        EXPECT_EQ(std::abs(b.right - 575) < slack, c.right) << static_cast<int>(c.alignment);
        EXPECT_EQ(std::abs(b.top - 567) < slack, c.top) << static_cast<int>(c.alignment);
        EXPECT_EQ(std::abs(b.bottom - 767) < slack, c.bottom) << static_cast<int>(c.alignment);
        // The checks above would accept text lying well outside the rect, since it is not near the
        // edge either; these two rule that out sideways.
        EXPECT_GT(b.left, 175 - slack);
        EXPECT_LT(b.right, 575 + slack);
    }
}

TEST_F(UiBatchTest, LayersDrawInSortingOrderWhateverTheirCreationOrder) {
    Item(Layer(5), {100, 100})->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    Item(Layer(-1), {100, 100})->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    const UiBatch& batch = Build();
    // Stops here on a wrong count, because index 4 below is the first vertex of the second quad,
    // at four vertices a quad.
    ASSERT_EQ(batch.QuadCount(), 2);
    EXPECT_EQ(batch.vertices[0].rgba[0], 255) << "the red layer (order -1) first, underneath";
    EXPECT_EQ(batch.vertices[4].rgba[2], 255);
}

TEST_F(UiBatchTest, HiddenFadedOrEmptyGraphicsLeaveNoQuads) {
    Node* layer = Layer(0);
    Node* hidden = Item(layer, {100, 100});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    Node* faded = Item(layer, {100, 100});
    faded->AddComponent<CanvasGroup>()->SetAlpha(0);
    Item(faded, {50, 50})->AddComponent<Image>();
    auto* empty = Item(layer, {100, 100})->AddComponent<Image>();
    empty->SetType(ImageType::Filled);
    empty->SetFillAmount(0);
    Item(layer, {100, 100})->AddComponent<Text>();  // no text
    Item(layer, {100, 100})->AddComponent<Image>()->SetColor({0, 0, 0, 1.0f / 255});  // a hit area
    EXPECT_EQ(Build().QuadCount(), 0);
}

// A rounded card is its plain cross and four shaped corners, tiling the rect once; a shape whose
// corners are most of it, a radial fill, or a linear fill cut narrower than its corners, stays one
// quad of its own program.
TEST_F(UiBatchTest, OnlyTheCornersOfARoundedCardPayForTheirShape) {
    struct Case {
        const char* name;
        Vec2 size;
        ImageShape shape;
        std::optional<FillMethod> fill;  // half filled
        int quads;
        int shapedQuads;
        UiProgram shaped;
    };
    const Case cases[] = {
        {"card", {200, 100}, ImageShape::Rounded, {}, 7, 4, UiProgram::Shape},
        {"pill", {300, 60}, ImageShape::Circle, {}, 5, 4, UiProgram::Shape},
        {"circle", {80, 80}, ImageShape::Circle, {}, 1, 1, UiProgram::Shape},
        {"radial card", {200, 100}, ImageShape::Rounded, FillMethod::Radial360, 1, 1, UiProgram::Radial},
        {"tall bar half filled across", {60, 400}, ImageShape::Rounded, FillMethod::Horizontal, 1, 1, UiProgram::Shape},
        {"wide bar half filled across", {400, 100}, ImageShape::Rounded, FillMethod::Horizontal, 7, 4, UiProgram::Shape},
        {"plain", {200, 100}, ImageShape::Rect, {}, 1, 0, UiProgram::Shape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* layer = Layer(0);
        auto* image = Item(layer, c.size)->AddComponent<Image>();
        image->SetShape(c.shape);
        image->SetRadius(20);
        if (c.fill) {
            image->SetType(ImageType::Filled);
            image->SetFillMethod(*c.fill);
            image->SetFillAmount(0.5f);
        }
        const UiBatch& batch = Build();
        ASSERT_EQ(batch.QuadCount(), c.quads);
        int shaped = 0;
        for (const UiCommand& command : batch.commands)
            if (command.program != UiProgram::Solid) {
                EXPECT_EQ(command.program, c.shaped);
                shaped += command.quadCount;
            }
        EXPECT_EQ(shaped, c.shapedQuads);
        const Box box = Bounds(batch);
        EXPECT_NEAR(Area(batch, 0, batch.QuadCount()), (box.right - box.left) * (box.bottom - box.top), 0.5f)
            << "the parts overlap or leave gaps";
        Scene::Destroy(layer);
        scene_.FlushDestroyed();
    }
}

// Under an opaque plain card its shadow draws only the strip that shows (the default shadow lies 6
// points below); under a translucent card, or one with rounded corners there, more of it.
TEST_F(UiBatchTest, AShadowSkipsWhatItsOpaqueCardCovers) {
    struct Case {
        const char* name;
        float alpha;
        ImageShape shape;
        float shadowShare;  // of the card's area
    };
    const Case cases[] = {
        {"opaque", 1, ImageShape::Rect, 6.0f / 100},
        {"translucent", 0.5f, ImageShape::Rect, 1},
        // all but the card's cross: 100 x 94 under the card, less its corners' squares there (2 x 100 + 2 x 40)
        {"rounded", 1, ImageShape::Rounded, 1 - (9400.0f - 200 - 80) / 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* layer = Layer(0);
        Node* card = Item(layer, {100, 100});
        auto* image = card->AddComponent<Image>();
        image->SetColor({1, 1, 1, c.alpha});
        image->SetShape(c.shape);
        image->SetRadius(10);
        card->AddComponent<Shadow>();
        const UiBatch& batch = Build();
        const int cardQuads = c.shape == ImageShape::Rect ? 1 : 7;
        const int shadowQuads = batch.QuadCount() - cardQuads;
        const float cardArea = Area(batch, shadowQuads, batch.QuadCount());
        EXPECT_NEAR(Area(batch, 0, shadowQuads) / cardArea, c.shadowShare, 1e-3f);
        Scene::Destroy(layer);
        scene_.FlushDestroyed();
    }
}

}  // namespace
