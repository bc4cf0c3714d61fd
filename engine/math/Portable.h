// The maths functions the simulation uses, from plain arithmetic (+, -, *, /, sqrt and exact bit
// work, which IEEE 754 fixes), so the desktop and the browser compute the same bits where each
// platform's own library may differ in the last one: a recording made on one replays on the other.
// The float functions work in double and round once, so they are within one unit in the last place
// of the true value (sin, cos and tan for |x| < 2^20 radians; beyond that their bits still agree
// everywhere, their accuracy falls off); the double ones within two. Built without contraction
// (-ffp-contract=off), so no compiler fuses a multiply and an add on one platform and not the other.
#pragma once

namespace engine::portable {

float Sin(float x);
float Cos(float x);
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
