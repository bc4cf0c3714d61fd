// UiDraw: the drawing order of a UI layer, for the renderer: its graphics depth first (a node's own
// graphics, then its children in order, so later ones are drawn on top), each with the opacity of the
// CanvasGroups above it. The hit test counts depth in the same order. Allocates nothing.
#pragma once

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiDraw {
public:
    // visit(const Graphic&, float groupAlpha) for every enabled graphic of an active node below `layer`.
    template <class Visit>
    static void ForEach(const Node& layer, Visit&& visit) {
        if (layer.ActiveInHierarchy()) Walk(layer, CanvasGroup::EffectiveAlpha(layer.Parent()), visit);
    }

private:
    template <class Visit>
    static void Walk(const Node& node, float alpha, Visit& visit) {
        if (!node.ActiveSelf()) return;
        if (const CanvasGroup* group = node.GetComponent<CanvasGroup>()) alpha *= group->Alpha();
        for (const auto& component : node.Components())
            if (const auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->Enabled())
                visit(*graphic, alpha);
        for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), alpha, visit);
    }
};

}  // namespace engine
