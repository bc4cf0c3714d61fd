#include <gtest/gtest.h>

#include <random>

#include "engine/core/Random.h"

namespace {

// Range(int) draws what the desktop library's uniform_int_distribution draws from the same generator,
// so both platforms play one game. A range of three quarters of 2^32 rejects a quarter of the products:
// a thousand draws go through the rejection many times.
TEST(RandomTest, IntegerRangeDrawsWhatTheDesktopLibraryDraws) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{-1610612736, 1610612736}, {-2147483647 - 1, 2147483647}, {0, 7}, {-3, 3}};
    for (const Case& c : cases) {
        engine::Random::Seed(11);
        std::mt19937 generator(11);
        std::uniform_int_distribution<int> library(c.min, c.max - 1);
        int differing = 0;
        for (int draw = 0; draw < 1000; ++draw)
            if (engine::Random::Range(c.min, c.max) != library(generator)) ++differing;
        EXPECT_EQ(differing, 0) << c.min << ".." << c.max;
    }
}

}  // namespace
