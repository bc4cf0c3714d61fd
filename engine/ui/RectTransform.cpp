/*
 * Turns anchors, pivot, offset and size into a resolved size and a local position for the node.
 * Setters and ReadFields mark the transform dirty, and the next Resolve does the work, given the
 * parent's rectangle.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"

namespace engine {

void RectTransform::Resolve(const Rect& parentRect) {
    if (!dirty_ && parentRect == parentRect_) return;
    dirty_ = false;
    parentRect_ = parentRect;
    const Vec2 parentSize{parentRect.width, parentRect.height};
    const Vec2 low{parentRect.x + anchorMin_.x * parentSize.x, parentRect.y + anchorMin_.y * parentSize.y};
    const Vec2 high{parentRect.x + anchorMax_.x * parentSize.x, parentRect.y + anchorMax_.y * parentSize.y};
    // With a parent 750 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 750 - 20 = 730;
    // equal anchors leave just sizeDelta.
    size_ = {high.x - low.x + sizeDelta_.x, high.y - low.y + sizeDelta_.y};
    // The pivot sits at the same fraction between the anchors as it does inside the rect.
    const Vec2 anchorPoint{low.x + (high.x - low.x) * pivot_.x, low.y + (high.y - low.y) * pivot_.y};
    const Vec2 position = anchorPoint + anchoredPosition_;
    // Compares with the position last written here, not with the node's present one.
    if (placed_ && position == laidOut_) return;
    placed_ = true;
    laidOut_ = position;
    Node* node = GetNode();
    node->SetLocalPosition({position.x, position.y, node->LocalPosition().z});
}

void RectTransform::ReadFields(const nlohmann::json& fields) {
    anchorMin_ = ReadVec2(fields, "anchorMin", anchorMin_, "RectTransform");
    anchorMax_ = ReadVec2(fields, "anchorMax", anchorMax_, "RectTransform");
    pivot_ = ReadVec2(fields, "pivot", pivot_, "RectTransform");
    anchoredPosition_ = ReadVec2(fields, "anchoredPosition", anchoredPosition_, "RectTransform");
    sizeDelta_ = ReadVec2(fields, "sizeDelta", sizeDelta_, "RectTransform");
    // Gives LocalRect a usable size until Resolve runs.
    size_ = sizeDelta_;
    Touch();
}

}  // namespace engine
