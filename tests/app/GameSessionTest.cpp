#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/GameHarness.h"

namespace {

TEST(GameSessionTest, RunsHeadlessAtTheFixedStepAndReportsTheGame) {
    GameHarness game;
    game.RunSeconds(5);
    const nlohmann::json report = game.Session().Report();
    EXPECT_EQ(report["frames"], 300);
    EXPECT_NEAR(report["seconds"].get<double>(), 5.0, 1e-4);
    EXPECT_EQ(report["state"], "Main");  // the loading window has switched after its second
    EXPECT_EQ(report["currentWorldID"], 1);
    EXPECT_EQ(report["gold"], 0.0);
    ASSERT_FALSE(report["worlds"].empty());
    EXPECT_EQ(report["worlds"][0]["upgrades"]["Expand"]["level"], 1);
}

}  // namespace
