// CanvasGroup: multiplies the opacity of its node's subtree. A fade tween and an animator's opacity
// track drive it through Tintable (the alpha channel; the colour channels read as white).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tintable.h"

namespace engine {

class Node;

class CanvasGroup : public ComponentOf<CanvasGroup>, public Tintable {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to [0, 1]
    Color GetColor() const override { return {1, 1, 1, alpha_}; }
    void SetColor(Color colour) override { SetAlpha(colour.a); }

    // The product of every group's alpha on the node and its ancestors.
    static float EffectiveAlpha(const Node* node);

    void ReadFields(const nlohmann::json& fields) override;

private:
    float alpha_ = 1;
};

}  // namespace engine
