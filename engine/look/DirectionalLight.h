// DirectionalLight: the sun. It shines along its node's forward (+z) axis in world space, with a
// colour, an intensity and the ambient colour that lights what the sun does not reach.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class DirectionalLight : public ComponentOf<DirectionalLight> {
public:
    void ReadFields(const nlohmann::json& fields) override;

    Color LightColor() const { return color_; }
    float Intensity() const { return intensity_; }
    Color Ambient() const { return ambient_; }
    Vec3 Direction() const;  // unit vector the light travels along

    // The default sun of a scene without a light: from above, behind the camera and a little left.
    static Vec3 DefaultDirection() { return Vec3{0.35f, -0.8f, 0.45f}.Normalized(); }
    static Color DefaultAmbient() { return {0x9A / 255.0f, 0xA6 / 255.0f, 0xB8 / 255.0f, 1}; }

private:
    Color color_ = Color::White();
    float intensity_ = 1;
    Color ambient_ = DefaultAmbient();
};

}  // namespace engine
