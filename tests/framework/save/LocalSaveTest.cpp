/*
 * Checks how typed values pass through a store of ints and strings, and what is read back when the
 * stored value is absent or does not fit. Bools travel as ints, doubles as text, and lists as JSON
 * under "target". A value that cannot be decoded yields a default or an empty list and a log line,
 * while the stored text stays as it was. The tests also fix the exact texts and key names, because
 * changing either would make existing saves unreadable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

using engine::LogCapture;

namespace {

// Puts a new in-memory store in place before each test, so no key survives from one test to the
// next.
class LocalSaveTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Store::Use(std::make_unique<engine::MemoryStore>()); }
};

// The default applies only when the key is missing. Once something is stored, anything other than
// the int 1 reads as false, even with a default of true.
TEST_F(LocalSaveTest, BoolIsTrueOnlyForAStoredOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        LocalSave::SetInt("flag", c.stored);
        EXPECT_EQ(LocalSave::GetBool("flag", true), c.expected) << c.stored;
    }
    EXPECT_TRUE(LocalSave::GetBool("missing", true));
    EXPECT_FALSE(LocalSave::GetBool("missing", false));
    LocalSave::SetString("text", "1");  // not an int, so not a stored 1
    EXPECT_FALSE(LocalSave::GetBool("text", true));
}

TEST_F(LocalSaveTest, BoolIsWrittenAsOneOrZero) {
    LocalSave::SetBool("flag", true);
    // The default of -1 differs from both legal values, so a bool that was not written would show
    // up.
    EXPECT_EQ(LocalSave::GetInt("flag", -1), 1);
    LocalSave::SetBool("flag", false);
    EXPECT_EQ(LocalSave::GetInt("flag", -1), 0);
}

// Fifteen significant digits are kept, and a number that needs more digits before the point
// switches to an exponent. 123456789012345 has exactly fifteen and stays plain; 1e15 has sixteen
// and becomes 1E+15. 123456789012345678 is rounded to 1.23456789012346E+17, so it does not read
// back as the value that was saved.
TEST_F(LocalSaveTest, DoubleIsStoredAsGeneralTextOfFifteenDigits) {
    struct Case {
        double value;
        const char* text;
        double readBack;
    };
    const Case cases[] = {
        {0.0, "0", 0.0},
        {-2.5, "-2.5", -2.5},
        {123456789012345.0, "123456789012345", 123456789012345.0},
        {1e15, "1E+15", 1e15},
        {123456789012345678.0, "1.23456789012346E+17", 1.23456789012346e17},
    };
    for (const Case& c : cases) {
        LocalSave::SetDouble(SaveKeys::GOLD, c.value);
        EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD), c.text);
        EXPECT_EQ(LocalSave::TryGetDouble(SaveKeys::GOLD), c.readBack) << c.text;
    }
}

// TryGetDouble returns nullopt both for a missing key and for unreadable text, so use HasKey to
// tell them apart. GetDouble falls back to the caller's default in both cases.
TEST_F(LocalSaveTest, DoubleThatIsNotANumberIsReportedNotGuessed) {
    EXPECT_EQ(LocalSave::TryGetDouble(SaveKeys::GOLD), std::nullopt);  // missing
    EXPECT_EQ(LocalSave::GetDouble(SaveKeys::GOLD, 7.0), 7.0);

    LogCapture log;
    // Empty text, trailing letters, a NaN and a number beyond the range of double are all refused.
    // "12abc" in particular must not be read as 12.
    for (const char* text : {"", "12abc", "NaN", "1e999"}) {
        LocalSave::SetString(SaveKeys::GOLD, text);
        EXPECT_EQ(LocalSave::TryGetDouble(SaveKeys::GOLD), std::nullopt) << text;
        EXPECT_EQ(LocalSave::GetDouble(SaveKeys::GOLD, 7.0), 7.0) << text;
        EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD), text);  // the stored text is left for the player
    }
    // Each of the four texts is read twice as a double, yet there are four lines in total and not
    // eight.
    EXPECT_EQ(log.Count("Saved value of Gold cannot be read"), 4);
    EXPECT_TRUE(LocalSave::HasKey(SaveKeys::GOLD));
}

TEST_F(LocalSaveTest, ListRoundTripsAsTargetJson) {
    EXPECT_TRUE(LocalSave::GetList<int>("list").empty());  // missing

    LocalSave::SetList("list", std::vector<int>{});
    // An empty list is still written, so HasKey can tell it from a list that was never saved,
    // though both read as empty.
    EXPECT_TRUE(LocalSave::HasKey("list"));
    EXPECT_TRUE(LocalSave::GetList<int>("list").empty());

    LocalSave::SetList("list", std::vector<int>{1, 2});
    EXPECT_EQ(LocalSave::GetString("list"), R"({"target":[1,2]})");
    EXPECT_EQ(LocalSave::GetList<int>("list"), (std::vector<int>{1, 2}));

    // Text outside ASCII must come back unchanged.
    LocalSave::SetList("names", std::vector<std::string>{"a", "黑洞"});
    EXPECT_EQ(LocalSave::GetList<std::string>("names"), (std::vector<std::string>{"a", "黑洞"}));
}

// The four texts fail in different ways: cut-off JSON, no "target" key, an element of the wrong
// type, and a target that is no array. One bad element discards the whole list.
TEST_F(LocalSaveTest, ListThatDoesNotDecodeReadsEmptyAndKeepsTheText) {
    LogCapture log;
    for (const char* text : {"[1,2", R"({"other":[1]})", R"({"target":["a"]})", R"({"target":3})"}) {
        LocalSave::SetString("list", text);
        EXPECT_TRUE(LocalSave::GetList<int>("list").empty()) << text;
        EXPECT_EQ(LocalSave::GetString("list"), text);
    }
    EXPECT_EQ(log.Count("Saved value of list cannot be read"), 4);
}

// The map is saved as two parallel arrays in the order of insertion, so 3, 1, 2 is not sorted by
// key. Reading inserts the pairs in the same order.
TEST(Serialization, MapRoundTripsInInsertionOrder) {
    Serialization<int, std::string> map;
    map.target.InsertOrAssign(3, "c");
    map.target.InsertOrAssign(1, "a");
    map.target.InsertOrAssign(2, "b");

    const std::string text = nlohmann::json(map).dump();
    EXPECT_EQ(text, R"({"keys":[3,1,2],"values":["c","a","b"]})");

    const auto read = nlohmann::json::parse(text).get<Serialization<int, std::string>>();
    std::vector<std::pair<int, std::string>> pairs(read.target.begin(), read.target.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<int, std::string>>{{3, "c"}, {1, "a"}, {2, "b"}}));
}

// Three keys but two values give two pairs, 1 to 10 and 2 to 20. Key 3 has no value and is dropped
// rather than given a default.
TEST(Serialization, MapIsRebuiltFromTheCommonLengthOfKeysAndValues) {
    const auto read =
        nlohmann::json::parse(R"({"keys":[1,2,3],"values":[10,20]})").get<Serialization<int, int>>();
    ASSERT_EQ(read.target.size(), 2u);
    EXPECT_EQ(*read.target.Find(2), 20);
    EXPECT_EQ(read.target.Find(3), nullptr);
}

// Ids are written without padding, and the field name comes last. Saved games are found by these
// exact strings.
TEST(SaveKeys, PerWorldKeysUseIdsAndTypeNames) {
    EXPECT_EQ(SaveKeys::Floor(1, 3, SaveKeys::LEVEL), "World_1_Floor3_Level");
    EXPECT_EQ(SaveKeys::Floor(12, 1, SaveKeys::UNLOCK), "World_12_Floor1_Unlock");
    EXPECT_EQ(SaveKeys::Upgrade(1, "Expand", SaveKeys::LEVEL), "World_1_Expand_Level");
    EXPECT_EQ(SaveKeys::World(3, SaveKeys::UNLOCK), "World_3_Unlock");
    EXPECT_EQ(SaveKeys::World(2, SaveKeys::CURWORLDLEVEL), "World_2_CurWorldLevel");
}

TEST_F(LocalSaveTest, DeleteAllLeavesAFreshInstall) {
    LocalSave::SetInt(SaveKeys::CURRENTWORLDID, 4);
    LocalSave::SetDouble(SaveKeys::GOLD, 99.0);
    LocalSave::DeleteAll();
    // The default of 1 comes back in place of the stored 4, so the key is really gone and not just
    // set to zero.
    EXPECT_EQ(LocalSave::GetInt(SaveKeys::CURRENTWORLDID, 1), 1);
    EXPECT_EQ(LocalSave::GetString(SaveKeys::GOLD, "0"), "0");
}

}  // namespace
