#include "engine/text/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/ColorText.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr int kWhiteBlock = 4;  // texels of the solid block, with a margin so filtering stays inside

// What the game shows (its labels are English); a code point the font lacks is skipped.
std::vector<char32_t> Charset() {
    // Printable ASCII gives 95 characters; the multiplication sign, the ellipsis and the fullwidth
    // colon bring the set to 98.
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
    set.insert(set.end(), {0xD7, 0x2026, 0xFF1A});
    return set;
}

}  // namespace

struct Font::Rasteriser {
    stbtt_fontinfo info{};
    float scale = 1;
};

// Defined here because destroying the unique_ptr needs the complete Rasteriser, which the header
// only declares.
Font::Font() = default;
Font::~Font() = default;

// The bytes move into the font before Load runs, because the parsed font keeps pointing into them
// afterwards.
std::unique_ptr<Font> Font::FromBytes(std::string bytes, std::string_view source) {
    std::unique_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    if (!font->Load(source)) return nullptr;
    return font;
}

const Font& Font::Default() {
    // The lambda runs once, on the first call. On failure it loads a font with no bytes, which
    // still gets an atlas with the solid block and a blank glyph.
    static const std::unique_ptr<Font> font = [] {
        constexpr std::string_view path = "fonts/Game";
        if (auto bytes = Resources::ReadText(path, ResourceKind::Font))
            if (auto loaded = FromBytes(std::move(*bytes), path)) return loaded;
        Log::Error("font {0} is missing or damaged: text is drawn blank", path);
        std::unique_ptr<Font> empty(new Font());
        empty->Load("");
        return empty;
    }();
    return *font;
}

// Reads the metrics of every glyph the game shows and makes the atlas with its solid block; the
// glyphs' distance fields wait until they are drawn.
bool Font::Load(std::string_view source) {
    atlas_.width = atlas_.height = kAtlasSize;
    atlas_.pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        std::fill_n(atlas_.pixels.begin() + static_cast<size_t>(y) * kAtlasSize, kWhiteBlock, 255);
    atlas_.whiteU = atlas_.whiteV = kWhiteBlock * 0.5f / kAtlasSize;
    blank_ = Glyph{kBakeSize * 0.5f};
    if (bytes_.empty()) return true;

    auto r = std::make_unique<Rasteriser>();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&r->info, data, offset)) {
        Log::Error("font {0} is not a TrueType font", source);
        return false;
    }
    r->scale = stbtt_ScaleForMappingEmToPixels(&r->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&r->info, &ascent, &descent, &gap);
    ascent_ = ascent * r->scale;
    descent_ = descent * r->scale;
    lineGap_ = gap * r->scale;
    for (char32_t c : Charset()) {
        const int index = stbtt_FindGlyphIndex(&r->info, static_cast<int>(c));
        if (index == 0) continue;
        Glyph g;
        g.index = index;
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphHMetrics(&r->info, index, &advance, &bearing);
        g.advance = advance * r->scale;
        stbtt_GetGlyphBitmapBox(&r->info, index, r->scale, r->scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {  // the distance field reaches past the outline on every side
            g.x0 = static_cast<float>(x0 - kDistanceReach);
            g.y0 = static_cast<float>(y0 - kDistanceReach);
            g.x1 = static_cast<float>(x1 + kDistanceReach);
            g.y1 = static_cast<float>(y1 + kDistanceReach);
        }
        glyphs_[c] = g;
    }
    // The packer starts beside the solid block, which keeps the top-left corner.
    std::vector<stbrp_node> nodes(kAtlasSize);
    stbrp_context packer{};
    stbrp_init_target(&packer, kAtlasSize, kAtlasSize, nodes.data(), kAtlasSize);
    stbrp_rect block{0, kWhiteBlock + 1, kWhiteBlock + 1, 0, 0, 0};
    stbrp_pack_rects(&packer, &block, 1);
    bool full = false;
    // Every glyph's place is kept now, in the charset's order: where a glyph lands (and so how its
    // edges filter) never depends on what was drawn before it, so the same frame draws the same pixels.
    for (char32_t c : Charset()) {
        const auto it = glyphs_.find(c);
        if (it == glyphs_.end() || !it->second.HasQuad()) continue;
        Glyph& g = it->second;
        stbrp_rect place{0, static_cast<int>(g.x1 - g.x0) + 1, static_cast<int>(g.y1 - g.y0) + 1, 0, 0, 0};
        stbrp_pack_rects(&packer, &place, 1);
        if (place.was_packed) {
            g.atlasX = place.x;
            g.atlasY = place.y;
            continue;
        }
        if (!full) Log::Error("font atlas is full: some glyphs are drawn blank");
        full = true;
        g.x1 = g.x0;  // blank
    }
    rasteriser_ = std::move(r);
    if (const auto question = glyphs_.find(U'?'); question != glyphs_.end()) fallback_ = &question->second;
    return true;
}

const Glyph& Font::Rasterised(const Glyph& glyph) const {
    if (glyph.rasterised || !glyph.HasQuad() || !rasteriser_) return glyph;
    Glyph& g = const_cast<Glyph&>(glyph);  // every glyph with a quad handed out lives in glyphs_
    g.rasterised = true;
    Rasteriser& r = *rasteriser_;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* field = stbtt_GetGlyphSDF(&r.info, r.scale, g.index, kDistanceReach, 128, 128.0f / kDistanceReach,
                                             &width, &height, &xoff, &yoff);
    if (!field) return g;
    // The field is the box measured at load; should it come out larger, its place holds what fits.
    const int keptWidth = std::min(width, static_cast<int>(g.x1 - g.x0));
    const int keptHeight = std::min(height, static_cast<int>(g.y1 - g.y0));
    for (int row = 0; row < keptHeight; ++row)
        std::copy_n(field + row * width, keptWidth, atlas_.pixels.begin() + (g.atlasY + row) * kAtlasSize + g.atlasX);
    stbtt_FreeSDF(field, nullptr);
    g.x0 = static_cast<float>(xoff);
    g.y0 = static_cast<float>(yoff);
    g.x1 = static_cast<float>(xoff + keptWidth);
    g.y1 = static_cast<float>(yoff + keptHeight);
    const float texel = 1.0f / kAtlasSize;
    g.u0 = g.atlasX * texel;
    g.v0 = g.atlasY * texel;
    g.u1 = (g.atlasX + keptWidth) * texel;
    g.v1 = (g.atlasY + keptHeight) * texel;
    ++atlas_.version;
    return g;
}

const Glyph& Font::GetGlyph(char32_t codepoint) const {
    const auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : *fallback_;
}

namespace {

// Nested rich-text styles; deeper nesting than this is read as plain text.
template <class T>
struct StyleStack {
    static constexpr int kDepth = 8;
    std::array<T, kDepth> values;
    int count = 0;
    bool Push(T v) { if (count == kDepth) return false; values[count++] = v; return true; }
    bool Pop() { if (count == 0) return false; --count; return true; }
    const T* Top() const { return count ? &values[count - 1] : nullptr; }
};

// Bold is a count, not a flag, so an inner </b> does not end an outer <b>.
struct Styles {
    StyleStack<Color> colors;
    StyleStack<float> sizes;
    int bold = 0;
};

// Applies the tag at text[i] ('<') and returns its length, or 0 when it is not a tag we read.
size_t ReadTag(std::string_view text, size_t i, Styles& styles) {
    // For "<b>Hi" at 0 the bracket closes at 2 and the length is 3. Styles change only when the
    // tag is accepted; a closing tag with nothing open returns 0 and shows as text.
    const size_t close = text.find('>', i);
    if (close == std::string_view::npos) return 0;
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    const size_t length = close - i + 1;
    if (tag == "b") return ++styles.bold, length;
    if (tag == "/b") return styles.bold > 0 ? (--styles.bold, length) : 0;
    if (tag == "/color") return styles.colors.Pop() ? length : 0;
    if (tag == "/size") return styles.sizes.Pop() ? length : 0;
    if (tag.starts_with("color=")) {
        const auto color = ParseColor(tag.substr(6));
        return color && styles.colors.Push(*color) ? length : 0;
    }
    if (tag.starts_with("size=")) {
        // strtof needs a terminated string, which a view does not promise. The end check rejects
        // "12px", and the comparison rejects 0, negatives and NaN.
        const std::string number(tag.substr(5));
        char* end = nullptr;
        const float size = std::strtof(number.c_str(), &end);
        return !number.empty() && end == number.c_str() + number.size() && size > 0 && styles.sizes.Push(size) ? length : 0;
    }
    return 0;
}

}  // namespace

// Walks the text once, moving a pen along x. Each glyph's y waits for the end of its line, because
// a larger size later in the line can still lower the baseline.
void Font::Layout(std::string_view text, float size, bool rich, TextLayout& out) const {
    out.Clear();
    Styles styles;
    float x = 0, top = 0;
    float lineAscent = 0, lineHeight = 0;
    TextLine line;
    // Closes the current line: sets the shared baseline, records the line and resets the pen. With
    // the default metrics, sizes 20 and 40 on one line have ascents 16 and 32, so both sit 32
    // below the line's top.
    const auto endLine = [&] {
        if (lineHeight == 0) {  // an empty line still takes the text's height
            lineAscent = Ascent(size);
            lineHeight = LineHeight(size);
        }
        line.top = top;
        line.width = x;
        line.height = lineHeight;
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        for (int g = line.firstGlyph; g < static_cast<int>(out.glyphs.size()); ++g) out.glyphs[g].y = top + lineAscent;
        out.lines.push_back(line);
        out.width = std::max(out.width, x);
        top += lineHeight;
        x = lineAscent = lineHeight = 0;
        line = TextLine{};
        line.firstGlyph = static_cast<int>(out.glyphs.size());
    };
    for (size_t i = 0; i < text.size();) {
        // When the tag is not accepted, `i` has not moved and the '<' goes on as an ordinary
        // character.
        if (rich && text[i] == '<')
            if (const size_t tag = ReadTag(text, i, styles)) {
                i += tag;
                continue;
            }
        const char32_t c = NextCodepoint(text, i);
        if (c == '\n') {
            endLine();
            continue;
        }
        // Open tags carry over line breaks, since `styles` lives outside the line.
        const float runSize = styles.sizes.Top() ? *styles.sizes.Top() : size;
        const float scale = runSize / kBakeSize;
        lineAscent = std::max(lineAscent, Ascent(runSize));
        lineHeight = std::max(lineHeight, LineHeight(runSize));
        const Glyph& glyph = GetGlyph(c);
        const Color* color = styles.colors.Top();
        // The current line is not in `out.lines` yet, so the list's size is its index. White is a
        // filler when no colour tag is open; `colored` tells the two apart.
        out.glyphs.push_back({&glyph, x, 0, scale, color ? *color : Color::White(), color != nullptr, styles.bold > 0,
                              static_cast<int>(out.lines.size())});
        // Bold text gets 5 % more advance: 16 becomes 16.8.
        x += glyph.advance * scale * (styles.bold > 0 ? 1.05f : 1.0f);
    }
    // The last line has no '\n' to end it. Empty text thus gives one line of normal height, and
    // "a\n" gives two.
    endLine();
    out.height = top;
}

// Runs the full layout, so measured and drawn sizes agree. The static scratch keeps its storage
// between calls.
Vec2 Font::Measure(std::string_view text, float size, bool rich) const {
    static TextLayout scratch;  // main thread only, like all layout
    Layout(text, size, rich, scratch);
    return {scratch.width, scratch.height};
}

}  // namespace engine
