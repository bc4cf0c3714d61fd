// GraphicRaycaster: the hit tester of one UI layer (a Canvas on the same node). The pointer input asks
// every live raycaster, the layer with the highest sortingOrder first; the game supplies the concrete
// raycaster and so decides which graphic of its layer is reported. UiHitTest walks a layer's graphics
// in drawing order and yields the ones under a point that qualify (active, enabled, raycast target,
// rect containing the point), each with its drawing depth.
#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Node;

class GraphicRaycaster : public Component {
public:
    // The graphic this layer reports under `worldPoint` (UI world units); nullptr when none.
    virtual Graphic* Raycast(Vec2 worldPoint) = 0;
    Canvas* GetCanvas() const;  // the layer's canvas on the same node; nullptr when there is none

    static std::span<GraphicRaycaster* const> All();  // live raycasters in creation order

protected:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& other) : Component(other) {}
    void OnCreate() override;
    void OnDestroy() override;
};

class UiHitTest {
public:
    // Calls hit(graphic, depth) for every qualifying graphic below `layer` under `worldPoint`, in
    // drawing order; depth is the graphic's index in that order (graphics of one node share one).
    template <class Hit>
    static void ForEach(const Node& layer, Vec2 worldPoint, Hit&& hit);

    // `worldPoint` in the local space of `node` (points), or false when the node is scaled to nothing.
    static bool ToLocal(const Node& node, Vec2 worldPoint, Vec2& local);
    static bool Qualifies(const Graphic& graphic, Vec2 worldPoint);

private:
    template <class Hit>
    static void Walk(const Node& node, Vec2 worldPoint, int& depth, Hit& hit);
};

}  // namespace engine

#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class Hit>
void UiHitTest::ForEach(const Node& layer, Vec2 worldPoint, Hit&& hit) {
    if (!layer.ActiveInHierarchy()) return;
    int depth = 0;
    Walk(layer, worldPoint, depth, hit);
}

template <class Hit>
void UiHitTest::Walk(const Node& node, Vec2 worldPoint, int& depth, Hit& hit) {
    if (!node.ActiveSelf()) return;
    bool drew = false;
    for (const auto& component : node.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic) continue;
        drew = true;
        if (Qualifies(*graphic, worldPoint)) hit(*graphic, depth);
    }
    if (drew) ++depth;
    for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), worldPoint, depth, hit);
}

}  // namespace engine
