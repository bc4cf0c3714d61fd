/*
 * Turns progress into eased progress in closed form; the ends are settled first, so the curves see
 * only t strictly between 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/math/Portable.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;          // about 10 % overshoot
// InOutBack halves each Back curve, which would halve the overshoot to about 5 %; the larger
// constant brings it back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
}  // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;    // exact ends, whatever the rounding of a curve
    // Runs from -1 to 0, so odd powers are negative: OutCubic at t = 0.5 gives -0.125 + 1 = 0.875.
    const float u = t - 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return u * u * u + 1;
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 + 4 * u * u * u;
        case Ease::InSine: return 1 - portable::Cos(t * kHalfPi);
        case Ease::OutSine: return portable::Sin(t * kHalfPi);
        case Ease::InOutSine: return (1 - portable::Cos(t * 2 * kHalfPi)) / 2;
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: return 1 + u * u * ((kBack + 1) * u + kBack);
        case Ease::InOutBack: {
            const float s = 2 * t;
            if (s < 1) return s * s * ((kBackInOut + 1) * s - kBackInOut) / 2;
            // From -1 to 0; at s = 1 both halves give 0.5, so the curve has no jump.
            const float v = s - 2;
            return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
        }
    }
    // Reached only by a value outside the enumerators, which eases linearly.
    return t;
}

}  // namespace engine
