// UiBatch: the UI of one frame as quads in one vertex array (screen pixels, painter's order) and the
// draw commands over it, each a run of quads sharing a texture. Built on the CPU from the canvases,
// so it is checked headless; the GL backend uploads it once per frame and draws the commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Font;
class Node;
class Camera;
struct ViewSetup;

// The shader a quad needs, cheapest first within each kind: a plain rectangle costs a colour, a
// rounded one its edge maths as well, a radially filled one (rounded or not) its angle too.
enum class UiProgram : std::uint8_t { Text, Solid, Shape, Radial, Sprite, ShapedSprite, RadialSprite };
inline constexpr int kUiProgramCount = 7;

struct UiVertex {
    float x, y;               // screen pixels, y down
    float u, v;               // text: font atlas coordinates; sprite: atlas pixels
    std::uint8_t rgba[4];
    float localX, localY;     // points from the rect's centre (shapes, radial fill)
    float halfWidth, halfHeight;
    float radius;             // shape: corner radius, points; text: the edge's distance threshold
    float fill;               // radial fill amount (1: whole)
    float fillOrigin;         // 0 bottom, 1 right, 2 top, 3 left; clockwise
};

struct UiCommand {
    const std::string* texture;  // the sprite atlas image path; nullptr: the font atlas
    UiProgram program;
    int firstQuad, quadCount;
};

struct UiBatch {
    std::vector<UiVertex> vertices;  // four per quad
    std::vector<UiCommand> commands;
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
    void Clear() { vertices.clear(); commands.clear(); }
};

// Appends the live canvases in sortingOrder (each subtree depth first, later children on top) and
// the world labels (Text outside any canvas, at their node's projected position) drawn before them.
void BuildUi(const ViewSetup& view, const std::vector<const Node*>& worldLabels, UiBatch& out);

}  // namespace engine
