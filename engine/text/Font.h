// Font: a TrueType font's glyph metrics, line height and text layout with the rich-text subset, and a
// distance-field atlas (stb_truetype + stb_rect_pack) each glyph is rasterised into the first time it
// is drawn. Works headless: UI layout measures text without GL; the GL backend only uploads the atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Glyph {
    float advance = 0;                  // pen advance, atlas pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, y down, atlas pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, once rasterised
    int index = 0;                      // in the font file
    int atlasX = 0, atlasY = 0;         // its place in the atlas, kept for it when the font loads
    bool rasterised = false;
    bool HasQuad() const { return x1 > x0; }
};

// One channel of distance to the outline: 128 on the edge, more inside. Also holds a solid block so
// plain UI rectangles sample the same texture as text.
struct FontAtlas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    float whiteU = 0, whiteV = 0;  // a texel that is fully inside
    std::uint32_t version = 0;     // raised by every glyph rasterised into it
};

struct PlacedGlyph {
    const Glyph* glyph;
    float x, y;      // pen on the baseline, from the block's top left, y down, points
    float scale;     // points per atlas pixel
    Color color;     // when `colored`: a <color> tag's, replacing the text's colour
    bool colored;
    bool bold;
    int line;
};

struct TextLine {
    float top = 0, width = 0, height = 0;
    int firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0, height = 0;
    void Clear() { glyphs.clear(); lines.clear(); width = height = 0; }
};

class Font {
public:
    static constexpr float kBakeSize = 32;    // atlas pixels per em
    static constexpr int kDistanceReach = 5;  // atlas pixels the distance field spreads beyond an outline

    static constexpr int kAtlasSize = 512;    // texels square: room for every glyph the game shows

    // nullptr (logged, naming `source`) when the bytes are not a font.
    static std::unique_ptr<Font> FromBytes(std::string bytes, std::string_view source);
    ~Font();
    // The game's font, "fonts/Game", loaded on first use. A missing font is logged once and gives an
    // empty font whose characters are blank but still take room, so layout goes on.
    static const Font& Default();

    float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / kBakeSize; }
    float Ascent(float size) const { return ascent_ * size / kBakeSize; }
    bool HasGlyph(char32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    const Glyph& GetGlyph(char32_t codepoint) const;  // the fallback glyph for a character not in the font
    // The glyph with its place in the atlas, rasterising it there on its first use (the atlas is a
    // cache, hence const). A glyph that finds no room is logged once and stays blank.
    const Glyph& Rasterised(const Glyph& glyph) const;
    const FontAtlas& Atlas() const { return atlas_; }

    // Lays out `text` at `size` points: lines split at '\n'; with `rich`, the tags <color=#RRGGBB[AA]>,
    // <size=N> and <b> (each closed by </color>, </size>, </b>) style what they enclose; a tag that
    // does not read is shown as written. Reuses `out`'s storage.
    void Layout(std::string_view text, float size, bool rich, TextLayout& out) const;
    // Width and height of the laid out text, points.
    Vec2 Measure(std::string_view text, float size, bool rich = true) const;

private:
    struct Rasteriser;  // the parsed font and the atlas packer
    Font();
    bool Load(std::string_view source);

    std::string bytes_;
    std::unique_ptr<Rasteriser> rasteriser_;  // null for the blank stand-in of a missing font
    float ascent_ = 0.8f * kBakeSize, descent_ = -0.2f * kBakeSize, lineGap_ = 0;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;  // node-based: pointers to its glyphs stay valid
    Glyph blank_;
    const Glyph* fallback_ = &blank_;  // '?' when the font has it
    mutable FontAtlas atlas_;
};

}  // namespace engine
