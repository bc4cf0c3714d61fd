// The small look components: Shadow and CanvasGroup.
#include <algorithm>

#include "engine/core/ColorText.h"
#include "engine/core/FieldRead.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Shadow.h"

namespace engine {

void Shadow::ReadFields(const nlohmann::json& fields) {
    effectColor_ = ReadColor(fields, "effectColor", effectColor_, "Shadow");
    effectDistance_ = ReadVec2(fields, "effectDistance", effectDistance_, "Shadow");
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float alpha = 1;
    for (; node; node = node->Parent())
        if (const CanvasGroup* group = node->GetComponent<CanvasGroup>()) alpha *= group->alpha_;
    return alpha;
}

// Goes through SetAlpha so that a template's value is clamped too: 1.5 is stored as 1.
void CanvasGroup::ReadFields(const nlohmann::json& fields) { SetAlpha(FieldValue(fields, "alpha", alpha_)); }

}  // namespace engine
