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
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c <= 0x7E; ++c) set.push_back(c);
    set.insert(set.end(), {0xD7, 0x2026, 0xFF1A});
    return set;
}

struct Bitmap {
    char32_t codepoint;
    unsigned char* pixels;
    int width, height, xoff, yoff;
    float advance;
};

}  // namespace

std::unique_ptr<Font> Font::FromBytes(std::string bytes, std::string_view source) {
    std::unique_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    if (!font->Bake(source)) return nullptr;
    return font;
}

const Font& Font::Default() {
    static const std::unique_ptr<Font> font = [] {
        constexpr std::string_view path = "fonts/Game";
        if (auto bytes = Resources::ReadText(path, ResourceKind::Font))
            if (auto loaded = FromBytes(std::move(*bytes), path)) return loaded;
        Log::Error("font {0} is missing or damaged: text is drawn blank", path);
        std::unique_ptr<Font> empty(new Font());
        empty->Bake("");
        return empty;
    }();
    return *font;
}

bool Font::Bake(std::string_view source) {
    std::vector<Bitmap> bitmaps;
    if (!bytes_.empty()) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
        stbtt_fontinfo info;
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
            Log::Error("font {0} is not a TrueType font", source);
            return false;
        }
        const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        ascent_ = ascent * scale;
        descent_ = descent * scale;
        lineGap_ = gap * scale;
        for (char32_t c : Charset()) {
            const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
            if (index == 0) continue;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
            Bitmap b{c, nullptr, 0, 0, 0, 0, advance * scale};
            b.pixels = stbtt_GetGlyphSDF(&info, scale, index, kDistanceReach, 128, 128.0f / kDistanceReach, &b.width,
                                         &b.height, &b.xoff, &b.yoff);
            bitmaps.push_back(b);
        }
    }

    // Pack the glyphs and the solid block; grow the atlas until they fit.
    std::vector<stbrp_rect> rects(bitmaps.size() + 1);
    for (size_t i = 0; i < bitmaps.size(); ++i)
        rects[i] = {static_cast<int>(i), bitmaps[i].width + 1, bitmaps[i].height + 1, 0, 0, 0};
    rects.back() = {static_cast<int>(bitmaps.size()), kWhiteBlock + 1, kWhiteBlock + 1, 0, 0, 0};
    int width = 256, height = 256;
    for (;;) {
        stbrp_context context;
        std::vector<stbrp_node> nodes(static_cast<size_t>(width));
        stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) break;
        (width <= height ? width : height) *= 2;
    }

    atlas_.width = width;
    atlas_.height = height;
    atlas_.pixels.assign(static_cast<size_t>(width) * height, 0);
    const auto blit = [&](const unsigned char* src, int w, int h, int x, int y) {
        for (int row = 0; row < h; ++row)
            std::copy_n(src + row * w, w, atlas_.pixels.begin() + (y + row) * width + x);
    };
    const stbrp_rect& white = rects.back();
    const std::array<unsigned char, kWhiteBlock * kWhiteBlock> solid = [] {
        std::array<unsigned char, kWhiteBlock * kWhiteBlock> a;
        a.fill(255);
        return a;
    }();
    blit(solid.data(), kWhiteBlock, kWhiteBlock, white.x, white.y);
    atlas_.whiteU = (white.x + kWhiteBlock * 0.5f) / width;
    atlas_.whiteV = (white.y + kWhiteBlock * 0.5f) / height;

    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        Glyph g;
        g.advance = b.advance;
        if (b.pixels) {
            const stbrp_rect& r = rects[i];
            blit(b.pixels, b.width, b.height, r.x, r.y);
            g.x0 = static_cast<float>(b.xoff);
            g.y0 = static_cast<float>(b.yoff);
            g.x1 = static_cast<float>(b.xoff + b.width);
            g.y1 = static_cast<float>(b.yoff + b.height);
            g.u0 = static_cast<float>(r.x) / width;
            g.v0 = static_cast<float>(r.y) / height;
            g.u1 = static_cast<float>(r.x + b.width) / width;
            g.v1 = static_cast<float>(r.y + b.height) / height;
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        glyphs_[b.codepoint] = g;
    }
    const auto question = glyphs_.find(U'?');
    fallback_ = question != glyphs_.end() ? question->second : Glyph{kBakeSize * 0.5f};
    return true;
}

const Glyph& Font::GetGlyph(char32_t codepoint) const {
    const auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : fallback_;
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

struct Styles {
    StyleStack<Color> colors;
    StyleStack<float> sizes;
    int bold = 0;
};

// Applies the tag at text[i] ('<') and returns its length, or 0 when it is not a tag we read.
size_t ReadTag(std::string_view text, size_t i, Styles& styles) {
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
        const std::string number(tag.substr(5));
        char* end = nullptr;
        const float size = std::strtof(number.c_str(), &end);
        return !number.empty() && end == number.c_str() + number.size() && size > 0 && styles.sizes.Push(size) ? length : 0;
    }
    return 0;
}

}  // namespace

void Font::Layout(std::string_view text, float size, bool rich, TextLayout& out) const {
    out.Clear();
    Styles styles;
    float x = 0, top = 0;
    float lineAscent = 0, lineHeight = 0;
    TextLine line;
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
        const float runSize = styles.sizes.Top() ? *styles.sizes.Top() : size;
        const float scale = runSize / kBakeSize;
        lineAscent = std::max(lineAscent, Ascent(runSize));
        lineHeight = std::max(lineHeight, LineHeight(runSize));
        const Glyph& glyph = GetGlyph(c);
        const Color* color = styles.colors.Top();
        out.glyphs.push_back({&glyph, x, 0, scale, color ? *color : Color::White(), color != nullptr, styles.bold > 0,
                              static_cast<int>(out.lines.size())});
        x += glyph.advance * scale * (styles.bold > 0 ? 1.05f : 1.0f);
    }
    endLine();
    out.height = top;
}

Vec2 Font::Measure(std::string_view text, float size, bool rich) const {
    static TextLayout scratch;  // main thread only, like all layout
    Layout(text, size, rich, scratch);
    return {scratch.width, scratch.height};
}

}  // namespace engine
