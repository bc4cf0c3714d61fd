#include "engine/math/Portable.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "engine/math/Bits.h"

// Only exact operations here: std::sqrt, std::fabs, std::fmod and std::copysign are
// correctly rounded or exact by IEEE 754 on every platform; nothing else from <cmath> is called.
namespace engine::portable {
namespace {

constexpr double kPi = 3.14159265358979311600;
constexpr double kHalfPi = 1.57079632679489655800;
constexpr double kLn2 = 6.93147180559945286227e-01;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// atan on [0, 1]: two halvings (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) bring t below tan(pi/16),
// where the series converges fast.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
    const double z = t * t;
    double p = 1.0 / 25;
    for (int n = 11; n >= 0; --n) p = 1.0 / (2 * n + 1) - z * p;
    return 4 * t * p;
}

// The angle of (x, y), finite and not both zero, in (-pi, pi].
double Angle(double y, double x) {
    const double ay = std::fabs(y), ax = std::fabs(x);
    double r = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (x < 0) r = kPi - r;
    return std::copysign(r, y);
}

double FromBits(std::uint64_t bits) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

}  // namespace

float Tan(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;
    int quadrant = 0;
    const double r = detail::Reduce(x, quadrant);
    const double s = detail::SinKernel(r), c = detail::CosKernel(r);
    return static_cast<float>(quadrant % 2 == 0 ? s / c : -c / s);
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool yInfinite = std::isinf(y), xInfinite = std::isinf(x);
    double r = 0;
    if (yInfinite && xInfinite) {
        r = x > 0 ? kPi / 4 : 3 * kPi / 4;
    } else if (yInfinite || x == 0) {
        r = y == 0 ? (std::signbit(x) ? kPi : 0) : kHalfPi;
    } else if (xInfinite || y == 0) {
        r = std::signbit(x) ? kPi : 0;
    } else {
        return static_cast<float>(Angle(y, x));
    }
    return static_cast<float>(std::copysign(r, static_cast<double>(y)));
}

float Asin(float x) {
    if (!(std::fabs(x) <= 1)) return kNaN;
    if (x == 0) return x;
    const double d = x;
    return static_cast<float>(Angle(d, std::sqrt((1 - d) * (1 + d))));
}

float Acos(float x) {
    if (!(std::fabs(x) <= 1)) return kNaN;
    const double d = x;
    return static_cast<float>(Angle(std::sqrt((1 - d) * (1 + d)), d));
}

float Cbrt(float x) {
    if (!std::isfinite(x) || x == 0) return x;
    const double a = std::fabs(static_cast<double>(x));  // a float's range is a double's normal range
    // A first guess from the exponent over three, then Newton steps, each doubling the digits.
    const int exponent = static_cast<int>((BitsOf(a) >> 52) & 0x7ff) - 1023;
    const int third = exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
    double y = FromBits(static_cast<std::uint64_t>(third + 1023) << 52) * 1.26;
    for (int i = 0; i < 6; ++i) y -= (y * y * y - a) / (3 * y * y);
    return static_cast<float>(std::copysign(y, static_cast<double>(x)));
}

double Pow(double base, int n) {
    const bool invert = n < 0;
    unsigned long long e = invert ? 0ull - static_cast<unsigned long long>(static_cast<long long>(n)) : static_cast<unsigned long long>(n);
    double result = 1;
    for (double square = base; e; e >>= 1, square *= square)
        if (e & 1) result *= square;
    return invert ? 1 / result : result;
}

float Pow(float base, int n) { return static_cast<float>(Pow(static_cast<double>(base), n)); }

// x = 2^k (1 + f) with sqrt(2)/2 <= 1 + f < sqrt(2); log(1 + f) = f - f^2/2 + s (f^2/2 + R), where
// s = f / (2 + f) and R = 2 s^2 / 3 + 2 s^4 / 5 + ... (the series of 2 atanh s, less its first terms).
double Log(double x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int k = 0;
    if (x < std::numeric_limits<double>::min()) {  // subnormal: make it normal first
        x *= 0x1p54;
        k = -54;
    }
    const std::uint64_t bits = BitsOf(x);
    k += static_cast<int>(bits >> 52) - 1023;
    double m = FromBits((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++k;
    }
    const double f = m - 1, s = f / (2 + f), z = s * s, halfSquare = 0.5 * f * f;
    double r = 2.0 / 29;
    for (int n = 13; n >= 1; --n) r = 2.0 / (2 * n + 1) + z * r;
    r *= z;
    constexpr double kLn2High = 6.93147180369123816490e-01, kLn2Low = 1.90821492927058770002e-10;
    const double dk = k;
    return dk * kLn2High - ((halfSquare - (s * (halfSquare + r) + dk * kLn2Low)) - f);
}

// log(u) for u = 1 + x rounded, less what the rounding added: (u - 1 - x) / u.
double Log1p(double x) {
    if (std::isinf(x) && x > 0) return x;
    const double u = 1 + x;
    if (u == 1) return x;
    if (u == 0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(u)) return Log(x);
    return Log(u) - ((u - 1) - x) / u;
}

double Asinh(double x) {
    const double a = std::fabs(x);
    if (std::isnan(x) || a < 0x1p-28) return x;
    double r = 0;
    if (a > 0x1p28) {
        r = Log(a) + kLn2;
    } else if (a > 2) {
        r = Log(2 * a + 1 / (std::sqrt(a * a + 1) + a));
    } else {
        const double square = a * a;
        r = Log1p(a + square / (1 + std::sqrt(1 + square)));
    }
    return std::copysign(r, x);
}

}  // namespace engine::portable
