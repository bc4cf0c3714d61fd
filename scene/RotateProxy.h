// RotateProxy: spins a decorative node: "speed" [x, y, z] in degrees per second about each axis,
// real frame time (the speed boost does not apply).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class RotateProxy : public engine::ComponentOf<RotateProxy> {
public:
    static constexpr const char* kTypeName = "RotateProxy";

    engine::Vec3 speed{};

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void OnUpdate() override;

private:
    engine::Vec3 angles_{};  // accumulated, so that turns past 90 degrees about x never fold
    bool started_ = false;
};
