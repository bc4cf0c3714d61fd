// The portable maths against the system's library (glibc, within an ulp on these) over ranges and
// the edges, and the table the browser test compares its own with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/math/Portable.h"
#include "engine/math/PortableTable.h"

namespace portable = engine::portable;

namespace {

// How many representable values lie between a and b (0: the same; NaN only matches NaN).
template <class T>
std::int64_t UlpsApart(T a, T b) {
    // A NaN on one side only gives the largest distance, so no allowance lets it pass; two NaNs
    // match whatever their bits.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<std::int64_t>::max();
    using Int = std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>;
    Int ia = 0, ib = 0;
    // The bits are copied out, since reading a float through an integer pointer is undefined.
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    // Sign-magnitude to a line: -0 and +0 are neighbours of each other.
    const auto line = [](Int i) { return i < 0 ? std::numeric_limits<Int>::min() - i : i; };
    // On this line neighbouring values differ by 1 across the sign as well: the smallest negative
    // float lands on -1, both zeros on 0 and the smallest positive on 1, so those two floats are 2
    // apart.
    const std::int64_t d = static_cast<std::int64_t>(line(ia)) - static_cast<std::int64_t>(line(ib));
    return d < 0 ? -d : d;
}

// A stretch of arguments sampled steps + 1 times, so {-7, 7, 200000} takes one every 0.00007.
// steps is a divisor and must be at least 1.
template <class T>
struct Range {
    T low, high;
    int steps;
};

// Keeps the worst distance over all the ranges and fails once per function, naming the argument,
// instead of once per sample.
template <class T>
void ExpectClose(const char* name, const std::function<T(T)>& ours, const std::function<T(T)>& system,
                 std::initializer_list<Range<T>> ranges, std::int64_t allowed) {
    std::int64_t worst = 0;
    T worstAt = 0;
    for (const Range<T>& r : ranges)
        for (int i = 0; i <= r.steps; ++i) {
            // Worked out from i each time, not by adding a step, so rounding does not pile up
            // along the range.
            const T x = r.low + (r.high - r.low) * static_cast<T>(i) / static_cast<T>(r.steps);
            // Strictly greater, so the first of several equally bad arguments is the one reported.
            if (const std::int64_t d = UlpsApart(ours(x), system(x)); d > worst) {
                worst = d;
                worstAt = x;
            }
        }
    EXPECT_LE(worst, allowed) << name << " is " << worst << " ulps off at " << worstAt;
}

TEST(PortableMaths, FloatFunctionsAreWithinAnUlpOfTheSystemsOverTheirRanges) {
    using F = std::function<float(float)>;
    // An ulp shrinks with the value, so the stretch around zero is sampled closely; the far ranges
    // try angles many turns out, which must be brought back to one turn without losing digits.
    const std::initializer_list<Range<float>> angles = {{-7, 7, 200000}, {-1e-3f, 1e-3f, 20000}, {-20000, 20000, 200000},
                                                        {1e5f, 1.6e6f, 50000}};
    // The system's functions are overloaded, so a lambda picks the float version; the portable one
    // converts directly.
    ExpectClose<float>("Sin", F(portable::Sin), F([](float x) { return std::sin(x); }), angles, 1);
    ExpectClose<float>("Cos", F(portable::Cos), F([](float x) { return std::cos(x); }), angles, 1);
    ExpectClose<float>("Tan", F(portable::Tan), F([](float x) { return std::tan(x); }), angles, 1);
    // Asin and Acos are defined on [-1, 1] only, and their slope grows without bound at the ends,
    // hence the close look just below 1.
    const std::initializer_list<Range<float>> unit = {{-1, 1, 400000}, {-1e-4f, 1e-4f, 10000}, {0.999f, 1, 10000}};
    ExpectClose<float>("Asin", F(portable::Asin), F([](float x) { return std::asin(x); }), unit, 1);
    ExpectClose<float>("Acos", F(portable::Acos), F([](float x) { return std::acos(x); }), unit, 1);
    ExpectClose<float>("Cbrt", F(portable::Cbrt), F([](float x) { return std::cbrt(x); }),
                       {{-1000, 1000, 200000}, {-1e-30f, 1e-30f, 1000}, {1e30f, 3e38f, 1000}}, 1);
    // y is fixed for each pass while x crosses zero, so the two signs of y cover all four
    // quadrants; the tiny and huge y push the ratio to its extremes.
    for (const float y : {-3.0f, -1e-20f, 0.25f, 7.0f, 1e20f})
        ExpectClose<float>("Atan2", F([y](float x) { return portable::Atan2(y, x); }),
                           F([y](float x) { return std::atan2(y, x); }), {{-50, 50, 100000}, {-1e-3f, 1e-3f, 1000}}, 1);
}

TEST(PortableMaths, DoubleFunctionsAreWithinTwoUlpsOfTheSystemsOverTheirRanges) {
    using D = std::function<double(double)>;
    // The logarithm passes through zero at 1, where relative error is hardest to hold, so 0.5 to 2
    // has a range of its own.
    ExpectClose<double>("Log", D(portable::Log), D([](double x) { return std::log(x); }),
                        {{1e-300, 1e-290, 1000}, {0.5, 2, 200000}, {1e-3, 1e6, 200000}, {1e300, 1.7e308, 1000}}, 2);
    // Starts just above -1, where the function ends. Near zero, forming 1 + x first would keep
    // only about 7 digits of an x of 1e-9, which the second range would show.
    ExpectClose<double>("Log1p", D(portable::Log1p), D([](double x) { return std::log1p(x); }),
                        {{-0.999, 3, 200000}, {-1e-9, 1e-9, 10000}, {1e10, 1e300, 1000}}, 2);
    // Squaring x overflows a double above about 1.3e154, so the last range fails a formula that
    // squares it unguarded.
    ExpectClose<double>("Asinh", D(portable::Asinh), D([](double x) { return std::asinh(x); }),
                        {{-5, 5, 200000}, {-1e-7, 1e-7, 10000}, {1e7, 1e300, 10000}}, 2);
}

TEST(PortableMaths, EdgesAreTheLibrarysOwn) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float ours, system;
    };
    // Where the answer is exact or a NaN it is written out; the others take the system's own
    // value.
    const Case cases[] = {
        {"sin -0", portable::Sin(-0.0f), -0.0f},  {"sin inf", portable::Sin(inf), nan},
        {"cos nan", portable::Cos(nan), nan},      {"tan -0", portable::Tan(-0.0f), -0.0f},
        {"asin 1", portable::Asin(1), std::asin(1.0f)}, {"asin 1.5", portable::Asin(1.5f), nan},
        {"acos -1", portable::Acos(-1), std::acos(-1.0f)}, {"acos 1", portable::Acos(1), 0.0f},
        {"atan2 0 -0", portable::Atan2(0.0f, -0.0f), std::atan2(0.0f, -0.0f)},
        {"atan2 -0 -1", portable::Atan2(-0.0f, -1), std::atan2(-0.0f, -1.0f)},
        {"atan2 1 0", portable::Atan2(1, 0), std::atan2(1.0f, 0.0f)},
        {"atan2 inf -inf", portable::Atan2(inf, -inf), std::atan2(inf, -inf)},
        {"atan2 -2 inf", portable::Atan2(-2, inf), std::atan2(-2.0f, inf)},
        {"atan2 nan 1", portable::Atan2(nan, 1), nan}, {"cbrt -27", portable::Cbrt(-27), -3.0f},
        {"cbrt -inf", portable::Cbrt(-inf), -inf}, {"pow 3^5", portable::Pow(3.0f, 5), 243.0f},
        {"pow 2^-3", portable::Pow(2.0f, -3), 0.125f}, {"pow x^0", portable::Pow(0.7f, 0), 1.0f},
    };
    // No ulp is allowed here. UlpsApart is used instead of == because a NaN never equals itself.
    for (const Case& c : cases) EXPECT_EQ(UlpsApart(c.ours, c.system), 0) << c.what << ": " << c.ours << " vs " << c.system;
    // 3^30 is below 2^53, so a double holds it exactly and plain equality is fair.
    EXPECT_EQ(portable::Pow(3.0, 30), 205891132094649.0) << "exact where the power is";
    EXPECT_EQ(portable::Log(1.0), 0.0);
    EXPECT_EQ(portable::Log(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(portable::Log(-1.0)));
    EXPECT_EQ(portable::Log1p(-1.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(UlpsApart(portable::Asinh(-0.0), -0.0), 0);
    EXPECT_EQ(portable::Asinh(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

// The page computes the same table (the browser test); after a change to Portable.cpp that is
// meant, copy the file this writes over tests/data/portable-maths.txt.
TEST(PortableMaths, TableIsTheCheckedInOne) {
    // The macro names the data directory; tests lies beside it, under the same parent.
    const std::filesystem::path file = std::filesystem::path(GAME_SOURCE_DATA_DIR).parent_path() / "tests/data/portable-maths.txt";
    std::stringstream expected;
    // If the file cannot be opened, expected stays empty and any table with content is reported as
    // different.
    expected << std::ifstream(file).rdbuf();
    const std::string table = portable::Table();
    if (table != expected.str()) {
        // Written to the working directory, and only on a difference. The temporary stream closes
        // at the end of the statement, so the file is complete before its path is reported.
        std::ofstream("portable-maths.txt") << table;
        ADD_FAILURE() << "the table differs from " << file << "; this build's is in "
                      << std::filesystem::absolute("portable-maths.txt");
    }
}

}  // namespace
