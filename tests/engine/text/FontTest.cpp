/*
 * Checks character coverage, the glyph atlas, text measuring and rich tags against the font in the
 * game's data. The tests share Font::Default(), whose atlas fills as glyphs are rasterised and
 * keeps them, so versions are compared before and after a step. The resource root has to be set
 * before the font is first used, and the full-width colon must not yet be rasterised when the
 * atlas test begins.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/text/Font.h"

using namespace engine;

namespace {

class GameFont : public ::testing::Test {
protected:
    // gtest calls this before it builds the first fixture object, so the root is known when the
    // font member below is initialised.
    static void SetUpTestSuite() { Resources::SetRoot(GAME_SOURCE_DATA_DIR); }
    const Font& font = Font::Default();
    float Width(std::string_view text, bool rich = true) const { return font.Measure(text, 40, rich).x; }
};

TEST_F(GameFont, CoversWhatTheGameShows) {
    for (char32_t c = 0x20; c <= 0x7E; ++c) EXPECT_TRUE(font.HasGlyph(c)) << static_cast<int>(c);
    EXPECT_TRUE(font.HasGlyph(0xFF1A));  // the full-width colon of the reward window
    EXPECT_TRUE(font.GetGlyph(U'A').HasQuad());
    EXPECT_FALSE(font.GetGlyph(U' ').HasQuad());
}

TEST_F(GameFont, AtlasHasASolidTexelAndGlyphsBesideIt) {
    const FontAtlas& atlas = font.Atlas();
    // The white point is a fraction of the atlas size; scaling it gives the texel's column and
    // row, which index the row-by-row pixel array below.
    const int x = static_cast<int>(atlas.whiteU * atlas.width), y = static_cast<int>(atlas.whiteV * atlas.height);
    EXPECT_EQ(atlas.pixels[static_cast<size_t>(y) * atlas.width + x], 255);
    const std::uint32_t before = atlas.version;
    const Glyph& colon = font.Rasterised(font.GetGlyph(0xFF1A));
    EXPECT_EQ(atlas.version, before + 1);
    EXPECT_GT(colon.u1, colon.u0);
    EXPECT_LE(colon.u1, 1.0f);
    EXPECT_LE(colon.v1, 1.0f);
    // The glyph's rectangle must leave out the white texel, or drawing solid shapes would sample
    // part of a character.
    EXPECT_FALSE(colon.u0 <= atlas.whiteU && atlas.whiteU <= colon.u1 && colon.v0 <= atlas.whiteV &&
                 atlas.whiteV <= colon.v1) << "the glyph covers the solid block";
    font.Rasterised(colon);
    EXPECT_EQ(atlas.version, before + 1) << "a glyph is rasterised once";
}

TEST_F(GameFont, EveryGlyphTheGameShowsFitsTheAtlas) {
    LogCapture log;
    for (char32_t c = 0x20; c <= 0x7E; ++c) font.Rasterised(font.GetGlyph(c));
    font.Rasterised(font.GetGlyph(0xFF1A));
    EXPECT_FALSE(log.Contains("atlas is full"));
    EXPECT_TRUE(font.GetGlyph(U'W').HasQuad());
}

TEST_F(GameFont, MeasureAddsAdvancesAndLines) {
    const float a = Width("a"), b = Width("b");
    // Advances simply add up; a spacing rule for pairs of letters would break this sum.
    EXPECT_NEAR(Width("ab"), a + b, 1e-3f);
    EXPECT_NEAR(font.Measure("ab", 20).x, (a + b) / 2, 1e-3f);  // linear in the size
    EXPECT_NEAR(font.Measure("a\nb", 40).y, 2 * font.LineHeight(40), 1e-3f);
    // A newline at the end opens another line, even though it stays empty.
    EXPECT_NEAR(font.Measure("a\n", 40).y, 2 * font.LineHeight(40), 1e-3f);
    // The width is that of the widest line, not of the last one.
    EXPECT_NEAR(font.Measure("abc\na", 40).x, Width("abc"), 1e-3f);
    EXPECT_EQ(font.Measure("", 40).x, 0);
}

TEST_F(GameFont, RichTagsStyleWithoutTakingRoom) {
    struct Case { const char* rich; const char* plain; };
    const Case cases[] = {
        {"<color=#FF0000>12</color>3", "123"},
        {"<color=#FF000080>1</color>", "1"},
        {"<b></b>x", "x"},
        {"<color=red>1", "<color=red>1"},   // not a colour: shown as written
        {"</b>1", "</b>1"},                 // closes nothing
        {"<size=abc>1", "<size=abc>1"},
        {"a < b", "a < b"},
    };
    // The plain side is measured with tags off. For "<color=red>1" this means that all 12
    // characters must take up room.
    for (const Case& c : cases) EXPECT_NEAR(Width(c.rich), Width(c.plain, false), 1e-3f) << c.rich;
}

TEST_F(GameFont, SizeTagScalesItsRunAndTheLine) {
    EXPECT_NEAR(Width("<size=80>a</size>"), 2 * Width("a"), 1e-3f);
    // The tallest run sets the height of the line, here 80 and not the base size of 40.
    EXPECT_NEAR(font.Measure("<size=80>a</size>b", 40).y, font.LineHeight(80), 1e-3f);
    TextLayout layout;
    font.Layout("<color=#00FF00>g</color>h", 40, true, layout);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_TRUE(layout.glyphs[0].colored);
    EXPECT_EQ(layout.glyphs[0].color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(layout.glyphs[1].colored);
    EXPECT_NEAR(layout.glyphs[0].y, font.Ascent(40), 1e-3f);  // on the baseline
}

TEST(FontTest, BytesThatAreNoFontAreRefused) {
    LogCapture log;
    EXPECT_EQ(Font::FromBytes("not a font at all", "fonts/Bad"), nullptr);
    EXPECT_TRUE(log.Contains("fonts/Bad"));
}

TEST(FontTest, MalformedUtf8IsReplacedNotSkipped) {
    Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    const Font& font = Font::Default();
    TextLayout layout;
    // The lone lead byte must still give a glyph, so two are expected: the letter and the
    // replacement.
    font.Layout("a\xC3", 40, false, layout);  // a truncated two-byte sequence
    EXPECT_EQ(layout.glyphs.size(), 2u);
}

}  // namespace
