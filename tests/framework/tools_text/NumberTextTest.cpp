// The general number text of the store and the labels: where it switches to exponent form.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/tools/NumberText.h"

namespace {

TEST(FormatGeneral, NotationSwitchesAtBothEnds) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {0, 15, "0"},
        {1234.5, 15, "1234.5"},
        {999999999999999.0, 15, "999999999999999"},
        {1e15, 15, "1E+15"},
        {123456789012345678.0, 15, "1.23456789012346E+17"},
        {0.0001, 15, "0.0001"},
        {0.00001, 15, "1E-05"},  // exponent -5 is already exponent form
        {0.000012345, 15, "1.2345E-05"},
        {-0.00001, 15, "-1E-05"},
        {0.1f, 7, "0.1"},
        {1e-5f, 7, "1E-05"},
        {NAN, 15, "NaN"},
        {-INFINITY, 15, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value;
}

}  // namespace
