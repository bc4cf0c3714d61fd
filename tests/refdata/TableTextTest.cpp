// The tab-separated text format: line numbering, skipped lines, cell trimming, row keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"

using engine::LogCapture;

namespace {

struct RowView {
    std::string key;
    std::vector<std::pair<std::string, std::string>> cells;  // the fields the case checks
};

struct ParseCase {
    const char* name;
    const char* text;
    std::vector<RowView> rows;    // expected, in order
    const char* logged = nullptr;  // a line that must be logged, if any
};

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, RowsAndMessages) {
    const ParseCase& c = GetParam();
    LogCapture log;
    const RawTable table = D2TableMgr::LoadTableByText("t", c.text);
    ASSERT_EQ(table.size(), c.rows.size());
    std::size_t i = 0;
    for (const auto& [key, row] : table) {
        const RowView& want = c.rows[i++];
        EXPECT_EQ(key, want.key);
        for (const auto& [field, cell] : want.cells) {
            const std::string* got = row.Find(field);
            ASSERT_NE(got, nullptr) << field;
            EXPECT_EQ(*got, cell) << field;
        }
    }
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Text, ParseTable,
    testing::Values(
        ParseCase{"UnixLineEnds", "title\nId\tName\n1\tone\n2\ttwo\n",
                  {{"1", {{"Id", "1"}, {"Name", "one"}}}, {"2", {{"Id", "2"}, {"Name", "two"}}}}},
        // "\r" must reach neither a field name nor a value.
        ParseCase{"WindowsLineEnds", "title\r\nId\tName\r\n1\tone\r\n2\ttwo\r\n",
                  {{"1", {{"Id", "1"}, {"Name", "one"}}}, {"2", {{"Id", "2"}, {"Name", "two"}}}}},
        // Empty pieces do not count as lines, so line 2 is still the field line.
        ParseCase{"EmptyPiecesDoNotCount", "\n\ntitle\n\nId\tName\n\n1\tone\n\n", {{"1", {{"Name", "one"}}}}},
        // A blank line keeps its number: here it is line 2, so the field line is missing.
        ParseCase{"BlankLineKeepsItsNumber", "title\n \t \nId\tName\n1\tone\n", {},
                  "ParseTable fieldCnt null(fieldLine: 2), name: t"},
        // A type line after the field line is data like any other row.
        ParseCase{"TypeLineIsARow", "comment\nId\tName\nint\tstring\n1\tone\n",
                  {{"int", {{"Id", "int"}, {"Name", "string"}}}, {"1", {{"Name", "one"}}}}},
        ParseCase{"OneCellRowSkipped", "t\nId\tName\n5\n1\tone\n", {{"1", {{"Name", "one"}}}},
                  "这是一个空行,表:t , 行:3"},
        ParseCase{"OneCellRowInOneFieldTable", "t\nId\n5\n", {{"5", {{"Id", "5"}}}}},
        ParseCase{"MissingCellsAreEmpty", "t\nId\tName\tDesc\n1\tone\n", {{"1", {{"Name", "one"}, {"Desc", ""}}}}},
        ParseCase{"ExtraCellsIgnored", "t\nId\tName\n1\tone\tspare\n", {{"1", {{"Name", "one"}}}}},
        ParseCase{"CellsTrimmedKeyNot", "t\n Id \tName\n 7\t  seven \n7\tplain\n",
                  {{" 7", {{"Id", "7"}, {"Name", "seven"}}}, {"7", {{"Id", "7"}, {"Name", "plain"}}}}},
        ParseCase{"OnlyFieldLine", "t\nId\tName\n", {}},
        ParseCase{"Empty", "", {}},
        ParseCase{"FieldLineOfTabsOnly", "t\n\t\t\n1\tone\n", {}, "ParseTable fieldCnt null(fieldLine: 2), name: t"},
        ParseCase{"DuplicateKeyLaterWins", "t\nId\tName\n1\tfirst\n2\tx\n1\tsecond\n",
                  {{"1", {{"Name", "second"}}}, {"2", {{"Name", "x"}}}},
                  "ParseTable duplicate key:1, name:t, line:5"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(ParseTable, MissingAssetGivesEmptyTable) {
    EXPECT_EQ(D2TableMgr::LoadTable(nullptr).size(), 0u);
}

TEST(ParseTable, AssetIsNamedAfterItsFile) {
    LogCapture log;
    const engine::TextAsset asset{"refdata/world", "t\nId\tName\n5\n"};
    D2TableMgr::LoadTable(&asset);
    EXPECT_TRUE(log.Contains("这是一个空行,表:world , 行:3"));
}

}  // namespace
