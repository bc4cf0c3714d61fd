#include "engine/render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Node.h"
#include "engine/look/Projection.h"
#include "engine/render/RenderList.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kReferenceWidth = 750;      // points across the screen
constexpr float kEdgeThreshold = 0.5f;      // the glyph's outline in the distance field
constexpr float kBoldThreshold = 0.44f;     // a little outside it: thicker strokes
constexpr float kOutlineThreshold = 0.25f;  // the outline drawn around a glyph
// A graphic this faint moves no pixel by more than one level of 255: a button's hit area, not a look.
constexpr float kInvisible = 1.5f / 255;

// Local points (x right, y up) to screen pixels (y down): an affine map.
struct Affine {
    float a, b, c, d, tx, ty;  // px = a x + c y + tx, py = b x + d y + ty
    void Apply(float x, float y, float& px, float& py) const {
        px = a * x + c * y + tx;
        py = b * x + d * y + ty;
    }
};

// The node's world matrix (points to UI world units) followed by UI world units to pixels.
Affine CanvasAffine(const Node& node, int width, int height) {
    const Mat4& m = node.LocalToWorld();
    // The UI world is 10 units high at any target size: at 1334 pixels a unit is 133.4 pixels.
    // Pixel y runs down, so the y terms are negated, and the world's origin lands in the middle of
    // the screen.
    const float ppu = static_cast<float>(height) / 10.0f;
    return {m.m[0] * ppu, -m.m[1] * ppu, m.m[4] * ppu, -m.m[5] * ppu, width * 0.5f + m.m[12] * ppu,
            height * 0.5f - m.m[13] * ppu};
}

// Rounds rather than truncates: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the cast within
// 0..255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The uv at a point of `rect`, whose lower-left and upper-right corners have `low` and `high`.
Vec2 UvAt(const Rect& rect, Vec2 low, Vec2 high, float x, float y) {
    return {low.x + (high.x - low.x) * (x - rect.x) / rect.width,
            low.y + (high.y - low.y) * (y - rect.y) / rect.height};
}

// Appends the parts of `a` outside `cover` to `out` from `n` (at most four); returns the new count.
int CutAway(const Rect& a, const Rect& cover, Rect* out, int n) {
    const float y0 = std::max(a.y, cover.y), y1 = std::min(a.YMax(), cover.YMax());
    if (a.XMax() <= cover.x || cover.XMax() <= a.x || y1 <= y0) {
        out[n++] = a;
        return n;
    }
    if (a.y < cover.y) out[n++] = {a.x, a.y, a.width, cover.y - a.y};
    if (a.YMax() > cover.YMax()) out[n++] = {a.x, cover.YMax(), a.width, a.YMax() - cover.YMax()};
    if (a.x < cover.x) out[n++] = {a.x, y0, cover.x - a.x, y1 - y0};
    if (a.XMax() > cover.XMax()) out[n++] = {cover.XMax(), y0, a.XMax() - cover.XMax(), y1 - y0};
    return n;
}

// What the four vertices of a quad have in common. `shape` can be larger than the quad, when that
// is only a part of the rect; text leaves it at zero.
struct QuadStyle {
    Color color;
    UiProgram program;
    const std::string* texture = nullptr;
    Rect shape{};           // the whole rect, for the shape's edges and radial fill
    float radius = 0;       // corners, or the text threshold
    float fill = 1;
    float fillOrigin = 0;
};

class UiBuilder {
public:
    UiBuilder(const ViewSetup& view, UiBatch& out) : view_(view), out_(out), font_(Font::Default()) {}

    void Canvases() {
        // Insertion sort: stable like the canvases' creation order, and, unlike stable_sort, no buffer.
        sorted_.assign(Canvas::All().begin(), Canvas::All().end());
        // The strict comparison never swaps equal orders: 2, 1, 1 becomes 1, 1, 2 with both ones
        // still in creation order.
        for (size_t i = 1; i < sorted_.size(); ++i)
            for (size_t j = i; j > 0 && sorted_[j]->SortingOrder() < sorted_[j - 1]->SortingOrder(); --j)
                std::swap(sorted_[j], sorted_[j - 1]);
        for (const Canvas* canvas : sorted_) {
            const Node* node = canvas->GetNode();
            // Walk looks only at a node's own active flag, so the canvas's ancestors have to be
            // checked here.
            if (!canvas->Enabled() || !node->ActiveInHierarchy()) continue;
            // Starts from the parent's alpha because Walk multiplies in the group on the canvas
            // node itself; starting from the node would count that group twice.
            Walk(*node, CanvasGroup::EffectiveAlpha(node->Parent()), true);
        }
    }

    void WorldLabel(const Node& node) {
        const Text* text = node.GetComponent<Text>();
        const Vec4 clip = Project(view_.viewProjection, node.Position());
        // With w near zero or negative the point is level with the camera or behind it, and the
        // division below would blow up or mirror the label.
        if (!text || !text->Enabled() || clip.w <= 1e-4f) return;
        // From -1..1 to pixels, with y turned over: the middle of a 750 x 1334 view lands at 375,
        // 667.
        const float sx = (clip.x / clip.w * 0.5f + 0.5f) * view_.width;
        const float sy = (0.5f - clip.y / clip.w * 0.5f) * view_.height;
        // Distance plays no part, so a label keeps its size on screen: at width 1500 and scale 1 a
        // point is 2 pixels.
        const float pixelsPerPoint = view_.width / kReferenceWidth * node.LossyScale().x;
        const Affine toScreen{pixelsPerPoint, 0, 0, -pixelsPerPoint, sx, sy};
        DrawText(toScreen, *text, text->GetRect(), CanvasGroup::EffectiveAlpha(&node), nullptr);
    }

private:
    // Emits a node before its children, so children lie on top. `alpha` is passed by value: a
    // group dims its own subtree and leaves the siblings alone. An inactive node ends the walk for
    // everything below it.
    void Walk(const Node& node, float alpha, bool isCanvas) {
        if (!node.ActiveSelf()) return;
        if (!isCanvas && node.GetComponent<Canvas>()) return;  // drawn in its own order
        if (const CanvasGroup* group = node.GetComponent<CanvasGroup>()) alpha *= group->Alpha();
        // 0.002 is about half a step of an 8-bit channel, too faint to show. Only the node's own
        // picture and text are skipped; the walk still goes on to the children.
        if (alpha > 0.002f) {
            const Image* image = node.GetComponent<Image>();
            const Text* text = node.GetComponent<Text>();
            const Shadow* shadow = node.GetComponent<Shadow>();
            if ((image && image->Enabled()) || (text && text->Enabled())) {
                const Affine toScreen = CanvasAffine(node, view_.width, view_.height);
                // The shadow pass covers both picture and text and goes first, so neither shadow
                // falls on top of the real graphics.
                if (shadow && shadow->Enabled()) Draw(toScreen, image, text, alpha, shadow);
                Draw(toScreen, image, text, alpha, nullptr);
            }
        }
        if (const ParticleSystem* particles = node.GetComponent<ParticleSystem>(); particles && particles->Enabled())
            Particles(*particles, alpha);
        for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), alpha, false);
    }

    // Particles of a UI effect (simulated in UI world units) as round dots in the layer's order.
    void Particles(const ParticleSystem& system, float alpha) {
        const float ppu = static_cast<float>(view_.height) / 10.0f;
        // Positions are already in UI world units, so the node's own matrix stays out: at height
        // 1334, a particle at (1, 1) lands 133.4 pixels right of the centre and as far above it.
        const Affine toScreen{ppu, 0, 0, -ppu, view_.width * 0.5f, view_.height * 0.5f};
        const Vec2 white{font_.Atlas().whiteU, font_.Atlas().whiteV};
        for (const Particle& p : system.Particles()) {
            const float half = p.size * 0.5f;
            const Rect rect{p.position.x - half, p.position.y - half, p.size, p.size};
            QuadStyle style{{p.color.r, p.color.g, p.color.b, p.color.a * alpha}, UiProgram::Shape, nullptr, rect};
            // A corner radius of half the side turns the square into a circle.
            style.radius = half;
            Quad(toScreen, rect, white, white, style);
        }
    }

    void Draw(const Affine& toScreen, const Image* image, const Text* text, float alpha, const Shadow* shadow) {
        const Vec2 offset = shadow ? shadow->EffectDistance() : Vec2{};
        if (image && image->Enabled()) {
            if (shadow) CoverWith(*image, alpha);
            DrawImage(toScreen, *image, image->GetRect().Offset(offset), alpha, shadow);
            covers_ = 0;
        }
        if (text && text->Enabled()) DrawText(toScreen, *text, text->GetRect().Offset(offset), alpha, shadow);
    }

    // A shadow has its own colour but fades with its graphic: effect alpha 0.5, graphic alpha 0.8
    // and group alpha 0.5 give 0.2. Without a shadow, `c` already carries the graphic's alpha,
    // hence the factor 1.
    static Color Tinted(Color own, float alpha, const Shadow* shadow) {
        Color c = shadow ? shadow->EffectColor() : own;
        c.a *= (shadow ? own.a : 1.0f) * alpha;
        return c;
    }

    static float CornerRadius(const Image& image, const Rect& rect) {
        const float half = std::min(rect.width, rect.height) * 0.5f;
        return image.Shape() == ImageShape::Circle ? half
               : image.Shape() == ImageShape::Rounded ? std::min(image.Radius(), half)
                                                      : 0;
    }

    // Where the image drawn next is opaque and plain, its shadow underneath could never show: the
    // shadow skips it (most of a card's shadow lies under the card).
    void CoverWith(const Image& image, float alpha) {
        covers_ = 0;
        const Rect rect = image.GetRect();
        if (Byte(Tinted(image.GetColor(), alpha, nullptr).a) < 255 || !image.SpriteName().empty() ||
            image.Type() != ImageType::Simple)
            return;
        const float r = CornerRadius(image, rect);
        if (r == 0) {
            cover_[covers_++] = rect;
        } else if (MostlyPlain(rect, r)) {  // its cross, as Rounded draws it
            cover_[covers_++] = {rect.x + r, rect.y, rect.width - 2 * r, rect.height};
            cover_[covers_++] = {rect.x, rect.y + r, rect.width, rect.height - 2 * r};
        }
    }

    // Draws the parts of `r` outside the cover.
    void Uncovered(const Affine& toScreen, const Rect& r, Vec2 uvLow, Vec2 uvHigh, const QuadStyle& style) {
        Rect pieces[16], cut[16];
        int count = 1;
        pieces[0] = r;
        for (int c = 0; c < covers_; ++c) {
            int kept = 0;
            for (int i = 0; i < count; ++i) kept = CutAway(pieces[i], cover_[c], cut, kept);
            std::copy_n(cut, kept, pieces);
            count = kept;
        }
        const int held = std::exchange(covers_, 0);
        for (int i = 0; i < count; ++i) {
            const Rect& p = pieces[i];
            Quad(toScreen, p, UvAt(r, uvLow, uvHigh, p.x, p.y), UvAt(r, uvLow, uvHigh, p.XMax(), p.YMax()), style);
        }
        covers_ = held;
    }

    void DrawImage(const Affine& toScreen, const Image& image, Rect rect, float alpha, const Shadow* shadow) {
        const Color color = Tinted(image.GetColor(), alpha, shadow);
        if (color.a < kInvisible || rect.width <= 0 || rect.height <= 0) return;
        const bool filled = image.Type() == ImageType::Filled;
        if (filled && image.FillAmount() <= 0) return;
        const Sprite* sprite = image.SpriteName().empty() ? nullptr : image.GetSprite();

        QuadStyle style{color, sprite ? UiProgram::Sprite : UiProgram::Solid, sprite ? &sprite->texture : nullptr, rect};
        style.radius = CornerRadius(image, rect);
        // uv of the rect's lower-left and upper-right corners
        Vec2 uvLow{font_.Atlas().whiteU, font_.Atlas().whiteV}, uvHigh = uvLow;
        if (sprite) {
            uvLow = {sprite->rect.x, sprite->rect.y + sprite->rect.height};
            uvHigh = {sprite->rect.x + sprite->rect.width, sprite->rect.y};
        }
        if (sprite && image.Type() == ImageType::Sliced) return Sliced(toScreen, rect, *sprite, style);
        if (filled && image.GetFillMethod() == FillMethod::Radial360) {
            style.fill = image.FillAmount();
            style.fillOrigin = static_cast<float>(image.FillOrigin());
        } else if (filled) {
            CutLinear(image, rect, uvLow, uvHigh);
        }
        if (style.fill < 1) style.program = sprite ? UiProgram::RadialSprite : UiProgram::Radial;
        else if (style.radius > 0) style.program = sprite ? UiProgram::ShapedSprite : UiProgram::Shape;
        if (style.fill >= 1 && MostlyPlain(rect, style.radius))
            return Rounded(toScreen, rect, uvLow, uvHigh, style, sprite ? UiProgram::Sprite : UiProgram::Solid);
        Quad(toScreen, rect, uvLow, uvHigh, style);
    }

    // A rounded rect whose corners cover under half of it (a card, a button, a pill; not a circle),
    // and fit in it: a linear fill cut shorter than its corners is drawn whole by the shape program.
    static bool MostlyPlain(const Rect& rect, float radius) {
        return radius > 0 && 4 * radius * radius < rect.width * rect.height * 0.5f &&
               2 * radius <= std::min(rect.width, rect.height);
    }

    // Only the corners need the edge maths: the cross between them is drawn plain, the software
    // rasteriser's cheapest quad, and its straight edges fall on whole pixels as an unrounded rect's do.
    void Rounded(const Affine& toScreen, const Rect& rect, Vec2 uvLow, Vec2 uvHigh, const QuadStyle& style,
                 UiProgram plain) {
        const float r = style.radius;
        const float xs[4] = {rect.x, rect.x + r, rect.XMax() - r, rect.XMax()};
        const float ys[4] = {rect.y, rect.y + r, rect.YMax() - r, rect.YMax()};
        const auto part = [&](float x0, float y0, float x1, float y1, const QuadStyle& s) {
            if (x1 <= x0 || y1 <= y0) return;
            Quad(toScreen, {x0, y0, x1 - x0, y1 - y0}, UvAt(rect, uvLow, uvHigh, x0, y0),
                 UvAt(rect, uvLow, uvHigh, x1, y1), s);
        };
        QuadStyle cross = style;
        cross.program = plain;
        part(xs[1], ys[0], xs[2], ys[3], cross);
        part(xs[0], ys[1], xs[1], ys[2], cross);
        part(xs[2], ys[1], xs[3], ys[2], cross);
        for (int corner = 0; corner < 4; ++corner) {
            const int col = corner % 2 * 2, row = corner / 2 * 2;
            part(xs[col], ys[row], xs[col + 1], ys[row + 1], style);
        }
    }

    // Horizontal fill grows from the left (origin 0) or the right (1); vertical from the bottom (0)
    // or the top (1). The texture is cut with the rect, not squeezed.
    static void CutLinear(const Image& image, Rect& rect, Vec2& uvLow, Vec2& uvHigh) {
        const float k = image.FillAmount();
        const bool fromEnd = image.FillOrigin() == 1;
        if (image.GetFillMethod() == FillMethod::Horizontal) {
            // At fill 0.25 a width of 200 loses 150: from the left the rect keeps its x and is 50
            // wide, from the right its x also moves by 150. The uv corner on the cut side moves by
            // the same share.
            const float cut = rect.width * (1 - k), uvCut = (uvHigh.x - uvLow.x) * (1 - k);
            if (fromEnd) { rect.x += cut; uvLow.x += uvCut; } else { uvHigh.x -= uvCut; }
            rect.width -= cut;
        } else {
            // For a sprite uvCut is negative, since v falls towards the top. With v from 40 at the
            // bottom to 0 at the top and fill 0.25 it is -30, so uvHigh.y becomes 30 and the
            // lowest quarter stays.
            const float cut = rect.height * (1 - k), uvCut = (uvHigh.y - uvLow.y) * (1 - k);
            if (fromEnd) { rect.y += cut; uvLow.y += uvCut; } else { uvHigh.y -= uvCut; }
            rect.height -= cut;
        }
    }

    // Nine quads: the corners keep their size, the edges and the centre stretch.
    void Sliced(const Affine& toScreen, Rect rect, const Sprite& sprite, QuadStyle style) {
        const Vec4 b = sprite.border;  // left, bottom, right, top (pixels = points)
        // Shrinks all borders alike when the rect is too small: 30 left and 30 right in a width of
        // 40 give 40 / 60, so each takes 20 and the middle column vanishes. The inner max avoids
        // dividing by zero without borders.
        const float scale = std::min({1.0f, rect.width / std::max(b.x + b.z, 1.0f), rect.height / std::max(b.y + b.w, 1.0f)});
        const float xs[4] = {rect.x, rect.x + b.x * scale, rect.XMax() - b.z * scale, rect.XMax()};
        const float ys[4] = {rect.y, rect.y + b.y * scale, rect.YMax() - b.w * scale, rect.YMax()};
        const Rect& s = sprite.rect;
        // The uv borders are not scaled, so a shrunken corner shows its whole picture, smaller.
        const float us[4] = {s.x, s.x + b.x, s.XMax() - b.z, s.XMax()};
        const float vs[4] = {s.YMax(), s.YMax() - b.y, s.y + b.w, s.y};  // atlas rows run down
        style.radius = 0;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
                // A missing border or a vanished middle gives a part of no size.
                if (part.width <= 0 || part.height <= 0) continue;
                Quad(toScreen, part, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, style);
            }
    }

    void DrawText(const Affine& toScreen, const Text& text, Rect rect, float alpha, const Shadow* shadow) {
        const Color color = Tinted(text.GetColor(), alpha, shadow);
        if (color.a < kInvisible || text.GetText().empty()) return;
        font_.Layout(text.GetText(), text.FontSize(), text.RichText(), layout_);
        const int column = static_cast<int>(text.Alignment()) % 3, row = static_cast<int>(text.Alignment()) / 3;
        const float top = row == 0 ? rect.YMax() : row == 1 ? rect.Center().y + layout_.height * 0.5f
                                                            : rect.y + layout_.height;
        if (text.Outline() && !shadow) {
            Color outline = *text.Outline();
            outline.a *= color.a;
            Glyphs(toScreen, rect, top, column, outline, kOutlineThreshold, true);
        }
        Glyphs(toScreen, rect, top, column, color, text.Bold() ? kBoldThreshold : kEdgeThreshold, shadow != nullptr);
    }

    void Glyphs(const Affine& toScreen, Rect rect, float top, int column, Color color, float threshold, bool oneColour) {
        for (const TextLine& line : layout_.lines) {
            // Each line is aligned by its own width, not by the block's.
            const float left = column == 0 ? rect.x : column == 1 ? rect.Center().x - line.width * 0.5f
                                                                  : rect.XMax() - line.width;
            for (int i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
                const PlacedGlyph& g = layout_.glyphs[i];
                if (!g.glyph->HasQuad()) continue;
                QuadStyle style{color, UiProgram::Text};
                // A rich-text colour replaces the text's colour but still takes its alpha. Shadows
                // and outlines ignore it, to stay in one colour.
                if (g.colored && !oneColour) style.color = {g.color.r, g.color.g, g.color.b, g.color.a * color.a};
                // A lower threshold is thicker: the min thickens a bold run in normal text, yet
                // keeps an outline at 0.25.
                style.radius = g.bold ? std::min(threshold, kBoldThreshold) : threshold;
                const Glyph& q = font_.Rasterised(*g.glyph);
                if (!q.HasQuad()) continue;
                // Glyph boxes run down and the rect runs up, so y1 gives the lower edge: top 70,
                // g.y 30, y1 5 and scale 1 put it at 35.
                const Rect quad{left + g.x + q.x0 * g.scale, top - g.y - q.y1 * g.scale, (q.x1 - q.x0) * g.scale,
                                (q.y1 - q.y0) * g.scale};
                Quad(toScreen, quad, {q.u0, q.v1}, {q.u1, q.v0}, style);
            }
        }
    }

    void Quad(const Affine& toScreen, Rect r, Vec2 uvLow, Vec2 uvHigh, const QuadStyle& style) {
        if (covers_ > 0) return Uncovered(toScreen, r, uvLow, uvHigh, style);
        Command(style.texture, style.program);
        const Vec2 centre = style.shape.Center();
        const float hw = style.shape.width * 0.5f, hh = style.shape.height * 0.5f;
        const std::uint8_t rgba[4] = {Byte(style.color.r), Byte(style.color.g), Byte(style.color.b), Byte(style.color.a)};
        const float xs[4] = {r.x, r.x, r.XMax(), r.XMax()}, ys[4] = {r.y, r.YMax(), r.YMax(), r.y};
        const float us[4] = {uvLow.x, uvLow.x, uvHigh.x, uvHigh.x}, vs[4] = {uvLow.y, uvHigh.y, uvHigh.y, uvLow.y};
        for (int k = 0; k < 4; ++k) {
            UiVertex v{};
            toScreen.Apply(xs[k], ys[k], v.x, v.y);
            v.u = us[k];
            v.v = vs[k];
            std::copy_n(rgba, 4, v.rgba);
            v.localX = xs[k] - centre.x;
            v.localY = ys[k] - centre.y;
            v.halfWidth = hw;
            v.halfHeight = hh;
            v.radius = style.radius;
            v.fill = style.fill;
            v.fillOrigin = style.fillOrigin;
            out_.vertices.push_back(v);
        }
        ++out_.commands.back().quadCount;
    }

    // Opens a command when the texture or the program changes.
    void Command(const std::string* texture, UiProgram program) {
        // Only the last command can grow; joining an earlier one would break the painter's order.
        // Paths are compared by content too, so equal paths held in different strings share a
        // command. The font's nullptr matches only another nullptr.
        if (!out_.commands.empty() && out_.commands.back().program == program) {
            const std::string* open = out_.commands.back().texture;
            if (open == texture || (open && texture && *open == *texture)) return;
        }
        out_.commands.push_back({texture, program, out_.QuadCount(), 0});
    }

    const ViewSetup& view_;
    UiBatch& out_;
    const Font& font_;
    Rect cover_[2];  // the opaque parts of the image whose shadow is being drawn
    int covers_ = 0;
    static inline std::vector<const Canvas*> sorted_;  // reused every frame
    // Holds one text at a time; static, so its memory is kept from frame to frame.
    static inline TextLayout layout_;
};

}  // namespace

void BuildUi(const ViewSetup& view, const std::vector<const Node*>& worldLabels, UiBatch& out) {
    // Whatever the batch held before is dropped.
    out.Clear();
    UiBuilder builder(view, out);
    for (const Node* label : worldLabels) builder.WorldLabel(*label);
    builder.Canvases();
}

}  // namespace engine
