// Vectors, colours, quaternions and 4x4 matrices for a left-handed, y-up world (+z forward).
// Euler angles are in degrees and apply z, then x, then y. Plain value types, header only.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Portable.h"

namespace engine {

// The trigonometry in Portable.h works in radians, so degrees are scaled on the way in and results
// scaled back on the way out.
inline constexpr float kDegToRad = 0.0174532924f;
inline constexpr float kRadToDeg = 57.29578f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison by component, with no tolerance: values that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A length of 1e-8 or less gives the zero vector instead of dividing by almost nothing, so a
    // caller can't count on a unit result.
    Vec3 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec3{}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // t is not clamped: 1.5 goes half the distance again beyond b.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // From `from` toward `to` by at most maxStep, landing exactly on `to` rather than overshooting.
    static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
        const Vec3 d = to - from;
        const float length = d.Length();
        // The zero test matters when maxStep is negative: the first test then fails even at
        // distance 0, and the division below would give NaN. Otherwise, from 0 to 10 with a step
        // of 4 gives 10 / 10 * 4 = 4.
        if (length <= maxStep || length == 0) return to;
        return from + d / length * maxStep;
    }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in [0, 1].
struct Color {
    // Alpha starts at 1, so a default Color is opaque black, unlike Clear().
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// A rotation, expected to be of unit length: Inverse() and the product with a vector rely on it
// and don't normalise.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    // Builds from the half angle, because rotating a vector applies the quaternion twice. 90
    // degrees about y gives (0, 0.7071, 0, 0.7071). The axis may have any length above 1e-8; a
    // shorter one leaves only w, which is not a unit quaternion in general.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        const Vec3 n = axis.Normalized();
        const float h = degrees * kDegToRad * 0.5f;
        const float s = portable::Sin(h);
        return {n.x * s, n.y * s, n.z * s, portable::Cos(h)};
    }
    // Rotation about z, then x, then y (degrees).
    static Quat Euler(Vec3 degrees) {
        // The rightmost factor acts on a vector first, so this order of factors is what makes z
        // come before x and x before y.
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
    }
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

    // Degrees in [0, 360), the inverse of Euler().
    Vec3 EulerAngles() const {
        const float sinX = 2 * (w * x - y * z);
        Vec3 r;
        // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis
        // and can't be told apart. z becomes 0 and y carries the whole turn: Euler(90, 30, 10)
        // comes back as (90, 20, 0). The branch also catches a sinX rounded past 1, for which Asin
        // returns NaN.
        if (std::fabs(sinX) >= 0.9999f) {  // gimbal lock: fold y into z
            r.x = std::copysign(90.0f, sinX);
            r.y = portable::Atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRadToDeg;
            r.z = 0;
        } else {
            r.x = portable::Asin(sinX) * kRadToDeg;
            r.y = portable::Atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRadToDeg;
            r.z = portable::Atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRadToDeg;
        }
        // fmod keeps the sign of its argument, so negatives need the extra turn: -90 becomes 270.
        auto wrap = [](float a) { a = std::fmod(a, 360.0f); return a < 0 ? a + 360.0f : a; };
        return {wrap(r.x), wrap(r.y), wrap(r.z)};
    }

    // (a * b) * v equals a * (b * v): the right-hand rotation is applied first.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expands q * v * inverse(q) into two cross products. For 90 degrees about y and v = (0, 0,
    // 1), t is (1.4142, 0, 0), v + t * w is (1, 0, 1), and the last term takes off the z, leaving
    // (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quat&) const = default;

    static Quat Slerp(Quat a, Quat b, float t) {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // q and -q are the same rotation; flipping b when the dot product is negative takes the
        // shorter way round.
        if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
        // Below about 1.8 degrees between the two in quaternion space, sin(th) is too near 0 to
        // divide by, so a straight blend is renormalised instead. This also keeps a dot product
        // rounded above 1 away from Acos.
        if (d > 0.9995f) {
            Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
            const float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
            return {r.x / l, r.y / l, r.z / l, r.w / l};
        }
        const float th = portable::Acos(d), s = portable::Sin(th);
        // The weights keep the angular speed even: at th = 90 degrees and t = 0.5 both are 0.7071.
        const float wa = portable::Sin((1 - t) * th) / s, wb = portable::Sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
};

// Column-major 4x4 matrix: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }
    // Scales first, then rotates, then translates: each of the first three columns is a scaled
    // axis after rotation, and the fourth is the position.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
        const Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
        Mat4 o;
        o.m[0] = cx.x; o.m[1] = cx.y; o.m[2] = cx.z; o.m[3] = 0;
        o.m[4] = cy.x; o.m[5] = cy.y; o.m[6] = cy.z; o.m[7] = 0;
        o.m[8] = cz.x; o.m[9] = cz.y; o.m[10] = cz.z; o.m[11] = 0;
        o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
        return o;
    }
    // The product applies b first and then this matrix. Each entry is a row of this matrix times a
    // column of b.
    constexpr Mat4 operator*(const Mat4& b) const {
        Mat4 o;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float v = 0;
                for (int k = 0; k < 4; ++k) v += m[k * 4 + r] * b.m[c * 4 + k];
                o.m[c * 4 + r] = v;
            }
        return o;
    }
    // Takes p's w as 1 and ignores the bottom row, with no perspective divide, so it suits affine
    // matrices such as those from TRS.
    constexpr Vec3 MultiplyPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    constexpr Vec3 Translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
