// A value's bits, for what must come out the same on every platform whatever its floats do: compared
// whole, read as an integer, mixed into a digest, and a float in steps. Through memcpy: the browser's
// library has no bit_cast.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

// Bit for bit: -0 after 0 differs, a NaN equals itself.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
auto BitsOf(T value) {
    static_assert(std::is_floating_point_v<T> && (sizeof(T) == 4 || sizeof(T) == 8));
    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t> bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// A word into a digest, a multiply and a fold: a word that differs in one bit gives another digest.
inline std::uint64_t MixIn(std::uint64_t digest, std::uint64_t word) {
    digest = (digest ^ word) * 0x9e3779b97f4a7c15ull;
    return digest ^ digest >> 29;
}

// A float in steps of 1/4096 (of a metre, a pixel, a second, a quaternion's component: finer than a
// picture shows), so that its last bit matters only where it crosses a step. The scaling is exact (a
// power of two) and the rest is cut toward zero; a value too large for 31 bits of steps, or not a
// number, keeps its bits.
inline std::uint32_t InSteps(float value) {
    const float scaled = value * 4096.0f;
    const bool inRange = std::fabs(scaled) < 0x1p30f;
    const auto steps = static_cast<std::uint32_t>(static_cast<std::int32_t>(inRange ? scaled : 0.0f));
    return inRange ? steps : BitsOf(value);
}

}  // namespace engine
