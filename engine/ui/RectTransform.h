// RectTransform: a UI node's rectangle against its parent's (anchors, pivot, offset, size; all in
// reference points). The layout pass (UiLayout, once per frame) turns it into the node's local
// position; setters only mark it dirty. The renderer and the hit test read LocalRect().
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public ComponentOf<RectTransform> {
public:
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; Touch(); }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; Touch(); }
    void SetPivot(Vec2 v) { pivot_ = v; Touch(); }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; Touch(); }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; Touch(); }

    // The rectangle in the node's own space, relative to its pivot (points). Valid after the layout
    // pass that followed the last change; before the first pass the size is sizeDelta.
    Rect LocalRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

    // Layout of this node inside `parentRect` (the parent's LocalRect). Writes the node's local x and y
    // only when the result changes, so a tween that moves the node keeps it until the layout changes.
    void Resolve(const Rect& parentRect);

    void ReadFields(const nlohmann::json& fields) override;

    // Counts the changes of every RectTransform: the layout pass has nothing to do while it and the
    // hierarchy under the UI roots stand.
    static std::uint64_t Changes() { return changes_; }

private:
    void Touch() {
        dirty_ = true;
        ++changes_;
    }
    static inline std::uint64_t changes_ = 0;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};

    Vec2 size_{100, 100};  // resolved size, points
    Vec2 laidOut_{};       // the local position last written
    Rect parentRect_{};    // the parent rect of the last pass
    bool dirty_ = true;
    bool placed_ = false;  // laidOut_ holds a written position
};

}  // namespace engine
