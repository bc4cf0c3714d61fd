// Typed cell getters: defaults and the exact error texts for missing columns and bad cells.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefBase.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

enum class Kind { None = 0, Plane = 1, Move = 2 };
constexpr std::array<std::pair<std::string_view, Kind>, 3> kKindNames{
    {{"None", Kind::None}, {"Plane", Kind::Plane}, {"Move", Kind::Move}}};
// The first argument is the enum name that appears in the error for an unknown value.
constexpr EnumNames<Kind> kKinds{"Kind", kKindNames};

// A record that exposes the getters on one row: column "v" holds the cell under test.
class Probe : public RefRecord<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    using RefBase::GetBool;
    using RefBase::GetEnum;
    using RefBase::GetFloat;
    using RefBase::GetInt;
    using RefBase::GetList;
    using RefBase::GetNumber;
    using RefBase::GetString;

    // The row is a member so that it lives as long as the probe whose getters read it.
    explicit Probe(const std::string& cell) {
        row_.Add("Id", "1");
        row_.Add("v", cell);
        LoadByLine(row_, 4);
    }

private:
    TableRow row_;
};

struct CellCase {
    const char* cell;
    int asInt;
    float asFloat;
    bool asBool;
    bool boolError;  // GetBool logs error A
};

class Getters : public testing::TestWithParam<CellCase> {};

TEST_P(Getters, ReadOneCell) {
    const CellCase& c = GetParam();
    LogCapture log;
    const Probe probe(c.cell);
    EXPECT_EQ(probe.GetInt("v"), c.asInt);
    EXPECT_FLOAT_EQ(probe.GetFloat("v"), c.asFloat);
    // Has to precede GetBool, which logs an error for most of these cells.
    EXPECT_TRUE(log.Lines().empty()) << "int and float never complain about a cell";
    EXPECT_EQ(probe.GetBool("v"), c.asBool);
    EXPECT_EQ(log.Has(LogLevel::Error, std::string("表\"Probe\"：第4行第v列数据填写错误: ") + c.cell), c.boolError);
    EXPECT_EQ(probe.GetString("v"), c.cell);
}

// A cell must parse as a whole: "1.5" gives int 0, not 1. 3000000000 exceeds the int maximum of
// 2147483647 and also gives 0, though it fits a float. An empty cell is false without an error.
INSTANTIATE_TEST_SUITE_P(Cells, Getters,
                         testing::Values(CellCase{"", 0, 0, false, false},        //
                                         CellCase{"7", 7, 7, false, true},        //
                                         CellCase{"-12", -12, -12, false, true},  //
                                         CellCase{"+3", 3, 3, false, true},       //
                                         CellCase{"1", 1, 1, false, true},        // "1" is not a bool
                                         CellCase{"1.5", 0, 1.5f, false, true},   //
                                         CellCase{"abc", 0, 0, false, true},      //
                                         CellCase{"3000000000", 0, 3e9f, false, true},
                                         CellCase{"True", 0, 0, true, false},  //
                                         CellCase{"fAlSe", 0, 0, false, false}));

TEST(Getters, MissingColumnLogsErrorA) {
    LogCapture log;
    const Probe probe("x");
    const std::string errorA = "表\"Probe\"：第4行第nope列数据填写错误: ";
    EXPECT_EQ(probe.GetInt("nope"), 0);
    EXPECT_EQ(probe.GetFloat("nope"), 0.0f);
    EXPECT_FALSE(probe.GetBool("nope"));
    EXPECT_EQ(probe.GetString("nope"), "");
    // One error from each of the four getters; the text ends at the colon because there is no cell
    // to quote.
    EXPECT_EQ(log.Count(errorA), 4);
    EXPECT_TRUE(log.Has(LogLevel::Error, errorA));
}

TEST(Getters, EnumByNameAnyCaseOrNumber) {
    LogCapture log;
    EXPECT_EQ(Probe("plane").GetEnum("v", kKinds), Kind::Plane);
    EXPECT_EQ(Probe("MOVE").GetEnum("v", kKinds), Kind::Move);
    EXPECT_EQ(Probe("2").GetEnum("v", kKinds), Kind::Move);
    // An empty cell in an existing column gives the default silently, unlike the missing column
    // below.
    EXPECT_EQ(Probe("").GetEnum("v", kKinds), Kind::None);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(Probe("Boat").GetEnum("v", kKinds), Kind::None);
    EXPECT_TRUE(log.Has(LogLevel::Error, "字段名v:填写错误 Kind枚举不存在Boat这个值, 将返回一个默认值"));
    log.Clear();
    // A missing column is reported twice: first for the column, then for the empty name that
    // matches no enum value.
    EXPECT_EQ(Probe("x").GetEnum("gone", kKinds), Kind::None);
    EXPECT_TRUE(log.Has(LogLevel::Error, "表\"Probe\"：第4行第gone列数据填写错误: "));
    EXPECT_TRUE(log.Has(LogLevel::Error, "字段名gone:填写错误 Kind枚举不存在这个值, 将返回一个默认值"));
}

struct NumberCase {
    const char* cell;
    bool ok;
    double value;
};

class NumberCells : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberCells, StrictDecimal) {
    const NumberCase& c = GetParam();
    LogCapture log;
    double value = -1;
    EXPECT_EQ(Probe(c.cell).GetNumber("v", value), c.ok);
    // On failure only the result and the log are checked, not what the output variable holds.
    if (c.ok) {
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    EXPECT_EQ(log.Contains("第4行第v列数据填写错误"), !c.ok);
}

// Commas pass only as thousands separators, so "1,500,000" reads as 1.5e6 but "1,50" fails.
// Trailing letters fail, and 1e999 is beyond the range of a double. Unlike GetInt, this getter
// rejects negative and empty cells.
INSTANTIATE_TEST_SUITE_P(Cells, NumberCells,
                         testing::Values(NumberCase{"1500000", true, 1.5e6}, NumberCase{"1.5E+6", true, 1.5e6},
                                         NumberCase{"1.5e6", true, 1.5e6}, NumberCase{"1,500,000", true, 1.5e6},
                                         NumberCase{"0.25", true, 0.25}, NumberCase{"-3", false, 0},  // an amount of gold
                                         NumberCase{"", false, 0}, NumberCase{"abc", false, 0},
                                         NumberCase{"12abc", false, 0}, NumberCase{"1,50", false, 0},
                                         NumberCase{"NaN", false, 0}, NumberCase{"1e999", false, 0}));

TEST(Getters, ListSplitsAtSemicolons) {
    LogCapture log;
    // The space before 3 does not stop it from being read as a number.
    EXPECT_EQ(Probe("1;2; 3").GetList<int>("v"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Probe("a;b").GetList<std::string>("v"), (std::vector<std::string>{"a", "b"}));
    // An empty cell is an empty list, not a list holding one 0.
    EXPECT_TRUE(Probe("").GetList<int>("v").empty());
    EXPECT_TRUE(log.Lines().empty());
    // A bad piece is logged and left out, so later values move up: 3 ends at index 1, not 2.
    EXPECT_EQ(Probe("1;x;3").GetList<int>("v"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("ParseValue type:int, value:x, failed: "));
}

}  // namespace
