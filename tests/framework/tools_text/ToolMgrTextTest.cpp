// Short amount texts with unit suffixes, clock texts and colour texts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "framework/tools/ToolMgr.h"

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Three suffix rows: ranks 1 and 2 are shown, rank 3 and above are not (the table needs more than u rows).
void LoadUnits() { ToolMgr::Instance().SetUnits({"K", "M", "B"}); }

// In the rows below 1000, getFloat decides whether decimals are kept: 12.5 without it gives 13,
// 12.34 with it gives 12.3. From 1000 up, decimals appear without it, as in 1.5K.
struct AmountCase {
    double num;
    bool getFloat;
    const char* text;
};

class ACNum : public testing::TestWithParam<AmountCase> {};

// The units are set again for each case because ToolMgr is shared and other tests may have left
// different ones.
TEST_P(ACNum, ShortText) {
    LoadUnits();
    const AmountCase& c = GetParam();
    EXPECT_EQ(ToolMgr::Instance().ACNum(c.num, c.getFloat, 3), c.text) << c.num;
}

// The number of decimals shrinks as the scaled value grows: 1234 becomes 1.234 and shows 1.23K,
// while 123456 becomes 123.456 and shows 123.5K. Halves go up: 1005 gives 1.01K, although 1.005 as
// a double lies slightly below the half. The rank is chosen before rounding, so 999999 gives 1000K
// and not 1M.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ACNum,
    testing::Values(AmountCase{0, false, "0"}, AmountCase{999, false, "999"}, AmountCase{12.5, false, "13"},
                    AmountCase{999.6, false, "1000"},  // rounded below the limit: no suffix
                    AmountCase{12.34, true, "12.3"}, AmountCase{1000, false, "1K"}, AmountCase{1500, false, "1.5K"},
                    AmountCase{1234, false, "1.23K"}, AmountCase{1005, false, "1.01K"},
                    AmountCase{123456, false, "123.5K"}, AmountCase{100000, false, "100K"},
                    AmountCase{999999, false, "1000K"}, AmountCase{2500000, false, "2.5M"},
                    AmountCase{4.2e9, false, "4.2"},  // rank 3: divided down, no suffix in a 3-row table
                    AmountCase{1e12, false, "1"}, AmountCase{-50, false, "-50"}));

TEST(UnitText, RanksAndSmallVariants) {
    LoadUnits();
    const ToolMgr& tool = ToolMgr::Instance();
    EXPECT_EQ(tool.GetUnit(0), "");
    EXPECT_EQ(tool.GetUnit(1), "K");
    EXPECT_EQ(tool.GetUnit(2), "M");
    EXPECT_EQ(tool.GetUnit(3), "");
    // Exactly 1000 gets no unit here, although ACNum writes it as 1K.
    EXPECT_EQ(tool.GetNumToUnit(1000), "");
    EXPECT_EQ(tool.GetNumToUnit(1500), "K");
    EXPECT_EQ(tool.GetNumToUnit(2e6), "M");
    EXPECT_EQ(tool.ACNumToRound(999.5, 3), "1000");
    // Rounds the scaled value to a whole number: 1.2346 gives 1K and 1.5 gives 2M. The 999.5 above
    // is rounded without scaling, so it reads 1000 with no suffix.
    EXPECT_EQ(tool.ACNumToRound(1234.6, 3), "1K");
    EXPECT_EQ(tool.ACNumToRound(1500000, 3), "2M");
}

// containZero matters for zero: it selects 00:00 in place of the dashes.
struct ClockCase {
    float seconds;
    bool containZero;
    const char* text;
};

class GetTimeDesc : public testing::TestWithParam<ClockCase> {};

TEST_P(GetTimeDesc, ClockText) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(ToolMgr::Instance().GetTimeDesc(c.seconds, c.containZero), c.text) << c.seconds;
}

// Fractions of a second are dropped, so 59.9 stays at 00:59. The hours field appears from 3600 on:
// 9000 seconds are 2 hours and 30 minutes, 02:30:00. NaN gives 00:00 even without containZero, so
// it does not count as the zero that shows dashes.
INSTANTIATE_TEST_SUITE_P(Clock, GetTimeDesc,
                         testing::Values(ClockCase{0, false, "--:--"}, ClockCase{0, true, "00:00"},
                                         ClockCase{5, false, "00:05"}, ClockCase{59.9f, false, "00:59"},
                                         ClockCase{75, false, "01:15"}, ClockCase{3599, false, "59:59"},
                                         ClockCase{3600, false, "01:00:00"}, ClockCase{9000, false, "02:30:00"},
                                         ClockCase{36000, false, "10:00:00"},
                                         ClockCase{NAN, false, "00:00"}));

TEST(ColourText, HexToColorAndBack) {
    const ToolMgr& tool = ToolMgr::Instance();
    EXPECT_EQ(tool.HexToColor("#00ff00"), (Color{0, 1, 0, 1}));
    const Color half = tool.HexToColor("#FF000080");
    EXPECT_EQ(half.r, 1.0f);
    // Hex 80 is 128, and channels are scaled by 255, so this alpha is slightly more than one half.
    EXPECT_FLOAT_EQ(half.a, 128.0f / 255.0f);
    // 0.5 * 255 = 127.5 rounds up to 128, which is hex 80. The alpha of 0.2 is left out of the
    // text.
    EXPECT_EQ(tool.ColorToHex(Color{1, 0.5f, 0, 0.2f}), "FF8000");
    EXPECT_EQ(tool.ColorToHex(tool.HexToColor("#3A7BC4")), "3A7BC4");
    EXPECT_EQ(tool.ColorToHex(Color{2, -1, 0}), "FF0000") << "out-of-range channels are clamped";
}

TEST(ColourText, BadHexGivesTransparentBlack) {
    LogCapture log;
    // Covers a missing #, digits that are not hex, wrong lengths and a trailing space. The message
    // repeats the input, so each pass finds its own line although one capture serves the whole
    // loop.
    for (const char* bad : {"FF0000", "#GG0000", "#FFF", "", "#FF00001", "#FF0000 "}) {
        EXPECT_EQ(ToolMgr::Instance().HexToColor(bad), Color::Clear()) << bad;
        EXPECT_TRUE(log.Contains(std::string("Hex ") + bad + " To Color Failed!")) << bad;
    }
}

}  // namespace
