/*
 * Registers live raycasters and tests a single graphic against a world point by moving the point
 * into the node's local space, where the rectangle is axis-aligned.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
std::vector<GraphicRaycaster*>& Live() {
    static std::vector<GraphicRaycaster*> live;
    return live;
}
}  // namespace

Canvas* GraphicRaycaster::GetCanvas() const { return GetNode() ? GetNode()->GetComponent<Canvas>() : nullptr; }

std::span<GraphicRaycaster* const> GraphicRaycaster::All() { return Live(); }

void GraphicRaycaster::OnCreate() { Live().push_back(this); }

void GraphicRaycaster::OnDestroy() { std::erase(Live(), this); }

bool UiHitTest::ToLocal(const Node& node, Vec2 worldPoint, Vec2& local) {
    const Vec3 scale = node.LossyScale();
    // Guards the divisions below; a negative scale passes, so mirrored nodes can still be hit.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    const Vec3 origin = node.Position();
    // Undoes translation, then rotation, then scale. Unrotated at x = 1 with scale 0.01, world x =
    // 2 becomes local x = 100.
    const Vec3 p = node.Rotation().Inverse() * Vec3{worldPoint.x - origin.x, worldPoint.y - origin.y, 0};
    local = {p.x / scale.x, p.y / scale.y};
    return true;
}

bool UiHitTest::Qualifies(const Graphic& graphic, Vec2 worldPoint) {
    if (!graphic.Enabled() || !graphic.RaycastTarget()) return false;
    Vec2 local;
    // ToLocal must come first: it fills local, and its failure skips the rectangle test.
    return ToLocal(*graphic.GetNode(), worldPoint, local) && graphic.GetRect().Contains(local);
}

}  // namespace engine
