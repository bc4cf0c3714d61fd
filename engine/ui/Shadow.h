// Shadow: draws its node's Image or Text once more, offset and in its own colour, behind it.
// The UI batch reads it; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Shadow : public ComponentOf<Shadow> {
public:
    Color EffectColor() const { return effectColor_; }
    void SetEffectColor(Color colour) { effectColor_ = colour; }
    Vec2 EffectDistance() const { return effectDistance_; }  // points

    void ReadFields(const nlohmann::json& fields) override;

private:
    Color effectColor_{0, 0, 0, 128.0f / 255.0f};
    Vec2 effectDistance_{0, -6};
};

}  // namespace engine
