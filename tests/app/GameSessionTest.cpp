/*
 * Drives a game session through the test harness and compares the JSON it reports after a plain
 * run, after a refused second session, and before the first frame. The harness advances the game
 * by fixed steps, 60 to a second, so frame counts can be compared exactly.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/store/MemoryStore.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(GameSessionTest, RunsHeadlessAtTheFixedStepAndReportsTheGame) {
    GameHarness game;
    game.RunSeconds(5);
    const nlohmann::json report = game.Session().Report();
    EXPECT_EQ(report["frames"], 300);
    // The frame count is exact, but the seconds are fractional, so they get a small tolerance.
    EXPECT_NEAR(report["seconds"].get<double>(), 5.0, 1e-4);
    EXPECT_EQ(report["state"], "Main");  // the loading window has switched after its second
    EXPECT_EQ(report["currentWorldID"], 1);
    EXPECT_EQ(report["gold"], 0.0);
    ASSERT_FALSE(report["worlds"].empty());
    EXPECT_EQ(report["worlds"][0]["upgrades"]["Expand"]["level"], 1);
}

// The managers are process-wide: a second session would start them again under the first one.
TEST(GameSessionTest, ASecondSessionInTheProcessIsRefusedAndTheFirstPlaysOn) {
    GameHarness game;
    game.RunSeconds(1);
    SessionSetup setup;
    setup.store = std::make_unique<engine::MemoryStore>();
    // The refusal must leave the first session untouched: its count then goes on from 60 to 120
    // frames.
    EXPECT_THROW(GameSession second(std::move(setup)), std::logic_error);
    EXPECT_TRUE(game.Log().Contains("A second game session in one process is refused"));
    game.RunSeconds(1);
    EXPECT_EQ(game.Session().Report()["frames"], 120);
}

// `--report --seconds 0` reports before any frame has run the start-up.
TEST(GameSessionTest, ReportBeforeTheFirstFrameShowsWhatTheSaveHolds) {
    auto save = std::make_unique<engine::MemoryStore>();
    save->SetString("Gold", "12345");
    save->SetInt("CurrentWorldID", 2);
    save->SetInt("World_2_Add_Level", 3);
    GameHarness game(1, std::move(save));

    // This report must be taken before any step, since the first frame runs the start-up.
    const nlohmann::json before = game.Session().Report();
    game.Step(60);
    const nlohmann::json after = game.Session().Report();

    // Both reports must agree on what was saved. World 2 is at index 1 because the list starts at
    // world 1.
    for (const nlohmann::json& report : {before, after}) {
        EXPECT_EQ(report["gold"], 12345.0);
        EXPECT_EQ(report["currentWorldID"], 2);
        ASSERT_GE(report["worlds"].size(), 2u);
        EXPECT_EQ(report["worlds"][1]["upgrades"]["Add"]["level"], 3);
    }
    EXPECT_EQ(before["frames"], 0);
    EXPECT_EQ(after["frames"], 60);
    EXPECT_FALSE(game.Log().Contains("The Same State")) << "the start-up ran twice";
}

}  // namespace
