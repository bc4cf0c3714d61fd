#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/FieldRead.h"
#include "engine/core/Log.h"

using namespace engine;
using nlohmann::json;

namespace {

TEST(FieldReadTest, VectorsOfTheRightShapeAreReadAndTheRestKeepTheFallback) {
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
        float range[2] = {1, 2};
        ReadRange(c.fields, "r", range, "Test");
        EXPECT_EQ(range[0], c.min) << c.fields.dump();
        EXPECT_EQ(range[1], c.max) << c.fields.dump();
    }
}

}  // namespace
