// Sprite atlases: found by pack and name, with a log line for a missing or damaged atlas and the
// images and texts reading their fields from templates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Each test gets its own data root with one readable atlas, which contains a damaged sprite entry,
// and one atlas that is not JSON at all.
class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_.Write("Atlas/UI.json", R"({ "sprites": {
            "coin_32": { "rect": [4, 8, 32, 32] },
            "panel": { "rect": [40, 0, 64, 64], "border": [12, 12, 12, 12] },
            "broken": { "rect": [1, 2] } } })");
        root_.Write("Atlas/Bad.json", "not json");
        Resources::SetRoot(root_.Path());
        // Atlases stay cached across calls in static state. Without the clear, a test could get
        // sprites or remembered failures from the root of an earlier one.
        SpriteAtlas::ClearCache();
    }
    TempDir root_;
};

// A damaged entry costs only itself, while a missing or unreadable atlas yields null for every
// name asked of it here. Callers may keep the sprite pointer, since both forms of Find return the
// same address.
TEST_F(SpriteAtlasTest, FindsSpritesAndReportsDamagedAtlasesOnce) {
    LogCapture log;
    const Sprite* coin = SpriteAtlas::Find("UI", "coin_32");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->texture, "Atlas/UI");
    EXPECT_EQ(coin->rect, (Rect{4, 8, 32, 32}));
    EXPECT_EQ(SpriteAtlas::Find("UI/panel")->border, (Vec4{12, 12, 12, 12}));
    EXPECT_EQ(SpriteAtlas::Find("UI/coin_32"), coin) << "one sprite, one address";
    // The entry "broken" has two numbers where a rect takes four. It is reported while coin_32 and
    // panel from the same file still load.
    EXPECT_TRUE(log.Contains("sprite \"broken\" needs \"rect\""));

    EXPECT_EQ(SpriteAtlas::Find("UI", "nothing"), nullptr);
    EXPECT_EQ(SpriteAtlas::Find("Missing", "a"), nullptr);
    EXPECT_EQ(SpriteAtlas::Find("Missing", "b"), nullptr);
    // Two different names were looked up in the missing atlas, but the failure is remembered per
    // atlas and so logged once.
    EXPECT_EQ(log.Count("Sprite atlas Atlas/Missing"), 1);
    EXPECT_EQ(SpriteAtlas::Find("Bad", "a"), nullptr);
    EXPECT_EQ(log.Count("Sprite atlas Atlas/Bad"), 1);
    // The one-argument form takes "pack/name"; without a slash it finds nothing.
    EXPECT_EQ(SpriteAtlas::Find("no-slash"), nullptr);
}

// Reading fields never fails as a whole: a value that cannot be used leaves its field at the
// default and logs a line, and an out-of-range fill amount is clamped.
TEST_F(SpriteAtlasTest, ImageAndTextFieldsReadFromTemplatesWithDefaultsForBadValues) {
    LogCapture log;
    Image image;
    image.ReadFields(nlohmann::json::parse(R"({ "color": "#FF000080", "sprite": "UI/coin_32", "shape": "circle",
        "type": "Image", "imageType": "filled", "fillMethod": "radial360", "fillAmount": 1.5, "raycastTarget": false })"));
    // The last two hex digits are alpha: 80 is 128, so alpha is 128 / 255.
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(image.GetSprite(), SpriteAtlas::Find("UI/coin_32"));
    EXPECT_EQ(image.Shape(), ImageShape::Circle);
    EXPECT_EQ(image.Type(), ImageType::Filled);
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Radial360);
    EXPECT_EQ(image.FillAmount(), 1.0f) << "clamped";
    EXPECT_FALSE(image.RaycastTarget());

    Image bad;
    bad.ReadFields(nlohmann::json::parse(R"({ "color": "red", "shape": "hexagon", "sprite": "UI/none" })"));
    EXPECT_EQ(bad.GetColor(), Color::White());
    EXPECT_EQ(bad.Shape(), ImageShape::Rect);
    EXPECT_EQ(bad.GetSprite(), nullptr);
    // Asked a second time on purpose, so that the count below shows that a repeated lookup does
    // not log again.
    EXPECT_EQ(bad.GetSprite(), nullptr);
    EXPECT_TRUE(log.Contains("\"color\" is not a colour"));
    EXPECT_TRUE(log.Contains("unknown value \"hexagon\""));
    EXPECT_EQ(log.Count("sprite \"UI/none\" not found"), 1) << "logged once per image";

    Text text;
    // A fresh text is no raycast target, so a label lets taps through unless told otherwise.
    EXPECT_FALSE(text.RaycastTarget());
    text.ReadFields(nlohmann::json::parse(R"({ "text": "MAX", "fontSize": 40, "alignment": "LowerRight",
        "bold": true, "outline": "#000000" })"));
    EXPECT_EQ(text.GetText(), "MAX");
    EXPECT_EQ(text.Alignment(), TextAlignment::LowerRight);
    EXPECT_TRUE(text.Bold());
    ASSERT_TRUE(text.Outline().has_value());
    // Six hex digits carry no alpha, which then reads as 1.
    EXPECT_EQ(*text.Outline(), (Color{0, 0, 0, 1}));
}

}  // namespace
