/*
 * Runs the game's start-up through GameHarness and checks what the first frame leaves behind:
 * tables loaded in order, service components on the launch node, and the hooks handed to lower
 * layers. Each test builds its own harness and calls Step() before it looks at the managers,
 * because start-up happens in that frame. Much of the evidence is read from the harness's log. The
 * GameStateMgr tests then switch on from the Loading state that start-up leaves.
 */
#include <gtest/gtest.h>

#include "ads/SDKBundle.h"
#include "ads/vexa/AnalyticsLog.h"
#include "engine/ui/Text.h"
#include "framework/routine/CoDelegator.h"
#include "framework/startup/Launch.h"
#include "framework/tools/ToolMgr.h"
#include "framework/tools/Util.h"
#include "model/SoundMgr.h"
#include "model/ViewPorts.h"
#include "tests/support/GameHarness.h"
#include "ui/window/GameStateMgr.h"

namespace {

using engine::LogLevel;

// Index of the first line containing text, or -1.
int LineOf(const engine::LogCapture& log, std::string_view text) {
    const auto& lines = log.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST(LaunchTest, FirstFrameStartsEverythingInOrder) {
    GameHarness game;
    game.Step();

    EXPECT_TRUE(Launch::Instance().isInit);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    const auto& log = game.Log();
    EXPECT_TRUE(log.Has(LogLevel::Info, " Launch Awake Begin......"));
    EXPECT_TRUE(log.Has(LogLevel::Info, " VexaFrameWork Version:0.2.3"));
    // Starting at -1 lets a single comparison catch both faults. A table out of order has a line
    // number below the previous one, and a missing table gives -1, which is not greater than -1
    // either.
    int previous = -1;
    for (const char* table : {"units", "world", "floor", "level", "upgrade"}) {
        const int line = LineOf(log, std::string("LoadTable:<") + table + "> end !!! cnt:");
        EXPECT_GT(line, previous) << table;
        previous = line;
    }
    EXPECT_EQ(engine::Scene::Active()->Root(0)->Name(), "Launch");
}

TEST(LaunchTest, LaunchNodeCarriesTheServiceComponents) {
    GameHarness game;
    game.Step();
    engine::Node* launch = Launch::Instance().GetNode();
    EXPECT_NE(launch->GetComponent<CoDelegator>(), nullptr);
    EXPECT_NE(launch->GetComponent<SoundMgr>(), nullptr);
}

// What the lower layers cannot name, start-up hands them: the unit suffixes of the table, the
// localisation and the publisher's analytics.
TEST(LaunchTest, HandsTheTablesAndTheBundleToTheLayersBelow) {
    GameHarness game;
    auto* analytics = new Vexa::AnalyticsLog();
    // The bundle takes ownership, so the raw pointer is kept just for reading the counts later.
    // The log is installed before the first frame so that start-up can pass it on.
    SDKBundle::UseAnalytics(std::unique_ptr<engine::Analytics>(analytics));
    game.Step();
    // 1500 / 1000 = 1.5, followed by the first suffix of the units table that start-up gave to
    // ToolMgr.
    EXPECT_EQ(ToolMgr::Instance().ACNum(1500), "1.5K");
    engine::Text label;
    Util::SetText(&label, std::string("Collect"));
    // The line about the key shows that the text went through the localisation and was not simply
    // put on the label.
    EXPECT_TRUE(game.Log().Has(LogLevel::Info, "error RefLanguage key:Collect"));
    ViewPorts::Analytics().TrackCustomEvent("HoleUpgrade", {Arg{2}, Arg{3}});
    // The log joins the event name and its arguments with colons, so 2 and 3 give HoleUpgrade:2:3.
    EXPECT_EQ(analytics->Count(Vexa::AnalyticsLog::kAnalyticsKind, "HoleUpgrade:2:3"), 1);
}

TEST(GameStateMgrTest, SwitchToTheSameStateIsLoggedAndStillPerformed) {
    GameHarness game;
    game.Step();
    GameStateMgr& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Main);
    EXPECT_FALSE(game.Log().Has(LogLevel::Error, "The Same State, Please Check Code"));
    states.SwitchState(GameState::Main);
    EXPECT_TRUE(game.Log().Has(LogLevel::Error, "The Same State, Please Check Code"));
    // The repeated switch overwrites preState as well: it becomes Main, where a switch that was
    // refused would have left Loading.
    EXPECT_EQ(states.preState, GameState::Main);
    EXPECT_EQ(states.curState, GameState::Main);
}

TEST(GameStateMgrTest, AStateOutsideTheEnumerationIsLoggedByNumber) {
    GameHarness game;
    game.Step();
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(game.Log().Has(LogLevel::Error, "Undefined:9"));
    // Loading was the current state after the first frame, so the unknown number is reported and
    // the state before it is still recorded.
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
}

}  // namespace
