// Tintable: what a colour or opacity tween drives. Implemented by components that draw with a colour
// (UI images and labels); the tween finds it on the target node with GetComponent<Tintable>().
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Tintable {
public:
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;

protected:
    Tintable() = default;
    Tintable(const Tintable&) = default;
    Tintable& operator=(const Tintable&) = default;
    ~Tintable() = default;
};

}  // namespace engine
