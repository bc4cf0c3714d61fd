/*
 * Tests the helpers that read typed fields from JSON with a fallback for missing or unfit values.
 * The vector, range and choice readers get a label, and the vector and choice tests also check
 * what is logged. FieldValue instead leaves a note that a later TakeWrongTypeNote call picks up
 * and clears.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"

using namespace engine;
using nlohmann::json;

namespace {

TEST(FieldReadTest, VectorsOfTheRightShapeAreReadAndTheRestKeepTheFallback) {
    LogCapture flat;
    EXPECT_EQ(ReadVec2(json{{"v", {1, 2}}}, "v", {5, 6}, "Test"), (Vec2{1, 2}));
    // Three numbers are not cut down to two; the whole fallback is used.
    EXPECT_EQ(ReadVec2(json{{"v", {1, 2, 3}}}, "v", {5, 6}, "Test"), (Vec2{5, 6}));
    EXPECT_TRUE(flat.Contains("\"v\" is not 2 numbers"));

    const Vec3 fallback{7, 8, 9};
    struct Case { json fields; Vec3 expected; bool logged; };
    const Case cases[] = {
        {json::object(), fallback, false},
        {{{"v", {1, 2, 3}}}, {1, 2, 3}, false},
        {{{"v", {1, 2}}}, fallback, true},
        {{{"v", {1, "2", 3}}}, fallback, true},
        {{{"v", 4}}, fallback, true},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so that a message from an earlier case cannot count for this
        // one.
        LogCapture log;
        EXPECT_EQ(ReadVec3(c.fields, "v", fallback, "Test"), c.expected) << c.fields.dump();
        EXPECT_EQ(log.Contains("\"v\" is not 3 numbers"), c.logged) << c.fields.dump();
    }
}

TEST(FieldReadTest, RangesTakeOneNumberOrAPairAndKeepTheDefaultOtherwise) {
    struct Case { json fields; float min, max; };
    const Case cases[] = {
        {json::object(), 1, 2},
        {{{"r", 5}}, 5, 5},
        {{{"r", {3, 4}}}, 3, 4},
        {{{"r", {3}}}, 1, 2},
        {{{"r", "3"}}, 1, 2},
    };
    for (const Case& c : cases) {
        // Holds the default on entry and the result on return, so it is set anew for each case. A
        // single 5 fills both ends, while the one-element array [3] leaves 1 and 2 in place.
        float range[2] = {1, 2};
        ReadRange(c.fields, "r", range, "Test");
        EXPECT_EQ(range[0], c.min) << c.fields.dump();
        EXPECT_EQ(range[1], c.max) << c.fields.dump();
    }
}

TEST(FieldReadTest, ChoicesAreReadByNameAndAnythingElseKeepsTheDefault) {
    enum class Side { Left, Right };
    // The names have to stand in the order of the enumerators, because a name's position gives the
    // value: "Right" is at index 1, which is Side::Right.
    constexpr const char* kSides[] = {"Left", "Right"};
    struct Case { json fields; Side expected; bool logged; };
    const Case cases[] = {
        {json::object(), Side::Left, false},
        {{{"side", "Right"}}, Side::Right, false},
        {{{"side", "Up"}}, Side::Left, true},
        {{{"side", 1}}, Side::Left, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Side side = Side::Left;
        ReadChoice(c.fields, "side", kSides, side, "Test");
        EXPECT_EQ(side, c.expected) << c.fields.dump();
        EXPECT_EQ(log.Contains("\"side\" has an unknown value"), c.logged) << c.fields.dump();
    }
}

}  // namespace

// A plain field of the wrong type keeps its fallback and leaves one note (the first) for the template loader,
// as json::value would have thrown.
TEST(FieldReadTest, PlainFieldsOfTheWrongTypeKeepTheFallbackAndLeaveANote) {
    const json fields = {{"n", 2.5}, {"b", true}, {"s", "text"}, {"list", {1}}};
    // Empties a note that an earlier read may have left, as notes outlive the call that made them.
    TakeWrongTypeNote();
    EXPECT_EQ(FieldValue(fields, "n", 1.0f), 2.5f);
    // Reading 2.5 as an int drops the fraction and counts as a valid read. Neither this nor the
    // missing key below leaves a note.
    EXPECT_EQ(FieldValue(fields, "n", 1), 2);
    EXPECT_EQ(FieldValue(fields, "b", false), true);
    EXPECT_EQ(FieldValue(fields, "s", std::string("x")), "text");
    EXPECT_EQ(FieldValue(fields, "missing", 7), 7);
    EXPECT_EQ(TakeWrongTypeNote(), "");

    EXPECT_EQ(FieldValue(fields, "s", 1.0f), 1.0f);
    EXPECT_EQ(FieldValue(fields, "n", false), false);
    EXPECT_EQ(FieldValue(fields, "list", std::string("x")), "x");
    // Three reads failed, but only the first, of "s", is noted. Taking the note clears it, so the
    // second call gets an empty string.
    EXPECT_EQ(TakeWrongTypeNote(), "\"s\" is string");
    EXPECT_EQ(TakeWrongTypeNote(), "");
}
