// UiLayout: the layout pass. Once per frame, after the animators and before the renderer (so the
// next frame's input hits what is on screen), it fits every UI root to the screen and resolves the
// RectTransforms top-down. A node is recomputed only when it was changed or its parent's rect moved;
// inactive subtrees wait until they are shown. A node without a RectTransform passes its parent's rect
// on to its children. Allocates nothing.
#pragma once

namespace engine {

class Node;
struct Rect;

class UiLayout {
public:
    static void ResolveAll();
    // One subtree against its parent's rect (for tests and for a node laid out by hand).
    static void Resolve(Node& node, const Rect& parentRect);
    // A subtree just added under a laid-out UI node, hidden parts included, so that its positions are
    // right before it is first shown (a window at its creation).
    static void ResolveNew(Node& node);

private:
    static void Walk(Node& node, const Rect& parentRect, bool includeHidden);
};

}  // namespace engine
