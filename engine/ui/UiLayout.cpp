#include "engine/ui/UiLayout.h"

#include <array>
#include <cstdint>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// What the last pass over the UI roots laid out against. While all of it stands, another pass would
// move nothing: every rect is resolved for the rect its parent gives it.
struct LastPass {
    static constexpr std::size_t kRoots = 4;  // more roots than that are laid out every frame
    bool valid = false;
    // A node without a RectTransform passes on its parent's rect moved by its own position, which
    // changes without a word to anyone: after walking one, every frame has a pass.
    bool walkedLoose = false;
    std::uint64_t rectChanges = 0;
    Rect canvas;
    std::size_t roots = 0;
    std::array<const Node*, kRoots> root{};
    std::array<std::uint64_t, kRoots> version{};
    std::array<bool, kRoots> active{};
};
LastPass last;

bool Stands(const LastPass& pass, const Rect& canvas, std::span<CanvasScaler* const> roots) {
    if (!pass.valid || pass.walkedLoose || pass.rectChanges != RectTransform::Changes() || !(pass.canvas == canvas) ||
        pass.roots != roots.size() || roots.size() > LastPass::kRoots)
        return false;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const Node* node = roots[i]->GetNode();
        if (pass.root[i] != node || pass.version[i] != node->SubtreeVersion() ||
            pass.active[i] != node->ActiveInHierarchy())
            return false;
    }
    return true;
}

void Remember(LastPass& pass, const Rect& canvas, std::span<CanvasScaler* const> roots) {
    pass.valid = true;
    pass.rectChanges = RectTransform::Changes();
    pass.canvas = canvas;
    pass.roots = roots.size();
    for (std::size_t i = 0; i < roots.size() && i < LastPass::kRoots; ++i) {
        const Node* node = roots[i]->GetNode();
        pass.root[i] = node;
        pass.version[i] = node->SubtreeVersion();
        pass.active[i] = node->ActiveInHierarchy();
    }
}

}  // namespace

void UiLayout::ResolveAll() {
    const Rect canvas = CanvasScaler::CanvasRect();
    const std::span<CanvasScaler* const> roots = CanvasScaler::All();
    for (CanvasScaler* root : roots)
        if (root->GetNode()->ActiveInHierarchy()) root->FitScreen();
    if (Stands(last, canvas, roots)) return;
    last.walkedLoose = false;
    for (CanvasScaler* root : roots) {
        Node* node = root->GetNode();
        if (!node->ActiveInHierarchy()) continue;
        for (int i = 0; i < node->ChildCount(); ++i) Resolve(*node->Child(i), canvas);
    }
    Remember(last, canvas, roots);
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
        const Vec3 p = node.LocalPosition();
        own = parentRect.Offset({-p.x, -p.y});
        last.walkedLoose = true;
    }
    for (int i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), own, includeHidden);
}

}  // namespace engine
