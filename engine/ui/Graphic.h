// Graphic: what the UI draws and the hit test can find (Image, Text). Its rectangle is its node's
// RectTransform::LocalRect(); its colour is what tint and fade tweens drive.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tintable.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic : public Component, public Tintable {
public:
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The node's rect (points, relative to its pivot); empty when the node has no RectTransform.
    Rect GetRect() const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    void ReadGraphicFields(const nlohmann::json& fields);

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
