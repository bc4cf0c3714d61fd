#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace engine {

Rect Graphic::GetRect() const {
    const RectTransform* rect = GetNode() ? GetNode()->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->LocalRect() : Rect{};
}

void Graphic::ReadGraphicFields(const nlohmann::json& fields) {
    uifields::ReadColor(fields, "color", color_);
    raycastTarget_ = fields.value("raycastTarget", raycastTarget_);
}

}  // namespace engine
