// Easing curves of the tweens: progress in [0, 1] to eased progress (the Back curves overshoot).
// Pure functions, no state. Tweens default to OutQuad.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to [0, 1]; EaseValue(e, 0) == 0 and EaseValue(e, 1) == 1 for every curve.
float EaseValue(Ease ease, float t);

}  // namespace engine
