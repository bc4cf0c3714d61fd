// The maths functions the simulation uses, from plain arithmetic (+, -, *, /, sqrt and exact bit
// work, which IEEE 754 fixes), so the desktop and the browser compute the same bits where each
// platform's own library may differ in the last one: a recording made on one replays on the other.
// The float functions work in double and round once, so they are within one unit in the last place
// of the true value (sin, cos and tan for |x| < 2^20 radians; beyond that their bits still agree
// everywhere, their accuracy falls off); the double ones within two. Built without contraction
// (-ffp-contract=off), so no compiler fuses a multiply and an add on one platform and not the other.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::portable {

namespace detail {

// pi/2 in parts of 33 bits, so k times each part is exact for |k| < 2^20.
inline constexpr double kHalfPi1 = 1.57079632673412561417e+00;
inline constexpr double kHalfPi2 = 6.07710050630396597660e-11;
inline constexpr double kHalfPi3 = 2.02226624871116645580e-21;
inline constexpr double kHalfPi3Tail = 8.47842766036889956997e-32;
inline constexpr double kTwoOverPi = 0.63661977236758138243;
inline constexpr double kTwoPi = 6.28318530717958623200;
inline constexpr double kLargestReduced = 1.6e6;  // below 2^20 pi/2

// x = r + k pi/2 with |r| <= pi/4 (a little more from rounding); k's two low bits are the quadrant.
// Rounded by a conversion, not std::floor: without SSE 4.1 that is a library call.
inline double Reduce(double x, int& quadrant) {
    if (std::fabs(x) > kLargestReduced) x = std::fmod(x, kTwoPi);
    const std::int64_t n = static_cast<std::int64_t>(x * kTwoOverPi + (x < 0 ? -0.5 : 0.5));
    const double k = static_cast<double>(n);
    quadrant = static_cast<int>(n & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - (k * kHalfPi3 + k * kHalfPi3Tail);
}

// Taylor series on |r| <= pi/4 + a little: the first term left out is below 1e-11 of the result,
// some ten thousand times finer than a float's last bit.
inline double SinKernel(double r) {
    const double z = r * r;
    return r - r * z * (1.0 / 6 - z * (1.0 / 120 - z * (1.0 / 5040 - z * (1.0 / 362880 - z * (1.0 / 39916800)))));
}

inline double CosKernel(double r) {
    const double z = r * r;
    return 1 + z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800 + z * (1.0 / 479001600))))));
}

}  // namespace detail

// Inline, so that the sine and the cosine of one angle share their reduction and series.
inline float Sin(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();  // one NaN everywhere
    if (x == 0) return x;                                                  // keeps -0
    int quadrant = 0;
    const double r = detail::Reduce(x, quadrant);
    const double s = detail::SinKernel(r), c = detail::CosKernel(r);
    return static_cast<float>(quadrant == 0 ? s : quadrant == 1 ? c : quadrant == 2 ? -s : -c);
}

inline float Cos(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    int quadrant = 0;
    const double r = detail::Reduce(x, quadrant);
    const double s = detail::SinKernel(r), c = detail::CosKernel(r);
    return static_cast<float>(quadrant == 0 ? c : quadrant == 1 ? -s : quadrant == 2 ? -c : s);
}

float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan2(float y, float x);
float Cbrt(float x);
// base^n by squaring: exact wherever the result is (3^k, 10^k, ...).
float Pow(float base, int n);
double Pow(double base, int n);

double Log(double x);
double Log1p(double x);
double Asinh(double x);

}  // namespace engine::portable
