// A float in steps of 1/4096 (of a metre, a pixel, a second, a quaternion's component: finer than a
// picture shows), for digests in which a float's last bit must matter only where it crosses a step.
// The scaling is exact (a power of two) and the rest is cut toward zero; a value too large for 31
// bits of steps, or not a number, keeps its bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

inline std::uint32_t InSteps(float value) {
    const float scaled = value * 4096.0f;
    const bool inRange = std::fabs(scaled) < 0x1p30f;
    const auto steps = static_cast<std::uint32_t>(static_cast<std::int32_t>(inRange ? scaled : 0.0f));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);  // the browser's library has no bit_cast
    return inRange ? steps : bits;
}

}  // namespace engine
