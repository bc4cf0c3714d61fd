/*
 * Walks each active UI root's tree from the top, handing every node the rect its parent has just
 * resolved, in that parent's own space.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiLayout::ResolveAll() {
    const Rect canvas = CanvasScaler::CanvasRect();
    for (CanvasScaler* root : CanvasScaler::All()) {
        Node* node = root->GetNode();
        if (!node->ActiveInHierarchy()) continue;
        root->FitScreen();
        for (int i = 0; i < node->ChildCount(); ++i) Resolve(*node->Child(i), canvas);
    }
}

void UiLayout::Resolve(Node& node, const Rect& parentRect) { Walk(node, parentRect, false); }

void UiLayout::ResolveNew(Node& node) {
    // Brings the visible ancestors up to date first, as the parent's LocalRect is read below.
    ResolveAll();
    const Node* parent = node.Parent();
    if (!parent) return;
    // Stays an empty rect at the origin when the parent has neither component.
    Rect parentRect;
    if (const auto* rect = parent->GetComponent<RectTransform>()) parentRect = rect->LocalRect();
    else if (parent->GetComponent<CanvasScaler>()) parentRect = CanvasScaler::CanvasRect();
    Walk(node, parentRect, true);
}

void UiLayout::Walk(Node& node, const Rect& parentRect, bool includeHidden) {
    if (!includeHidden && !node.ActiveSelf()) return;
    Rect own;
    if (RectTransform* rect = node.GetComponent<RectTransform>()) {
        rect->Resolve(parentRect);
        own = rect->LocalRect();
    } else {
        // Shifts the parent's rect into this node's space: with its left edge at -375 and the node
        // at x 100, the children see it at -475.
        const Vec3 p = node.LocalPosition();
        own = parentRect.Offset({-p.x, -p.y});
    }
    for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), own, includeHidden);
}

}  // namespace engine
