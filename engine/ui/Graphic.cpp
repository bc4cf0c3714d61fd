/*
 * Holds what Image and Text share: the rectangle, looked up from the node's RectTransform on each
 * call, and the reading of the colour and raycast fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Graphic::GetRect() const {
    const RectTransform* rect = GetNode() ? GetNode()->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->LocalRect() : Rect{};
}

void Graphic::ReadGraphicFields(const nlohmann::json& fields) {
    color_ = ReadColor(fields, "color", color_, "Graphic");
    raycastTarget_ = FieldValue(fields, "raycastTarget", raycastTarget_);
}

}  // namespace engine
