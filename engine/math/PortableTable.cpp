/*
 * Runs the portable maths functions over fixed inputs and writes the exact bits of inputs and
 * results as text, so two platforms can be compared by comparing strings. Inputs supplies edge
 * cases and a repeatable sequence, Table feeds them to the functions, and Line formats each call.
 * The order of calls is part of the output.
 */
#include "engine/math/PortableTable.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/math/Bits.h"
#include "engine/math/Portable.h"

namespace engine::portable {
namespace {

// The edges, then values spread evenly over [low, high] and a little off each (a fixed sequence).
template <class T>
std::vector<T> Inputs(T low, T high) {
    std::vector<T> out = {T(0), -T(0), T(1), T(-1), std::numeric_limits<T>::infinity(),
                          -std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN(),
                          std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::max(), low, high};
    std::uint32_t state = 12345;
    for (int i = 0; i < 64; ++i) {
        // Unsigned overflow wraps by definition, so the sequence is the same everywhere. The top
        // 24 bits become a fraction in [0, 1) that even a float holds exactly.
        state = state * 1664525u + 1013904223u;
        out.push_back(low + (high - low) * static_cast<T>(state >> 8) / static_cast<T>(1 << 24));
    }
    return out;
}

template <class T>
void Line(std::string& out, const char* name, std::initializer_list<T> inputs, T result) {
    // The longest piece is a space, 16 digits, a newline and the terminator: 19 bytes.
    char word[24];
    out += name;
    for (const T x : inputs) {
        std::snprintf(word, sizeof word, " %0*llx", static_cast<int>(2 * sizeof(T)), static_cast<unsigned long long>(BitsOf(x)));
        out += word;
    }
    std::snprintf(word, sizeof word, " %0*llx\n", static_cast<int>(2 * sizeof(T)), static_cast<unsigned long long>(BitsOf(result)));
    out += word;
}

}  // namespace

std::string Table() {
    std::string out;
    for (const float x : Inputs(-20000.0f, 20000.0f)) {
        Line(out, "sin", {x}, Sin(x));
        Line(out, "cos", {x}, Cos(x));
        Line(out, "tan", {x}, Tan(x));
        Line(out, "cbrt", {x}, Cbrt(x));
    }
    for (const float x : Inputs(-1.0f, 1.0f)) {
        Line(out, "asin", {x}, Asin(x));
        Line(out, "acos", {x}, Acos(x));
        // The table's x is the first argument, the ordinate; the two constants put the abscissa on
        // either side of zero.
        for (const float y : {0.5f, -3.0f}) Line(out, "atan2", {x, y}, Atan2(x, y));
    }
    for (const float x : Inputs(0.5f, 2.0f)) Line(out, "pow", {x, static_cast<float>(7)}, Pow(x, 7));
    for (const double x : Inputs(-1e6, 1e6)) {
        Line(out, "asinh", {x}, Asinh(x));
        Line(out, "log", {x}, Log(x));
        Line(out, "log1p", {x}, Log1p(x));
    }
    // The wide range above rarely lands at 2 or below, where Asinh goes through Log1p instead of
    // Log.
    for (const double x : Inputs(-0.5, 0.5)) Line(out, "asinh", {x}, Asinh(x));
    return out;
}

}  // namespace engine::portable
