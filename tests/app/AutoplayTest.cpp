// The built-in player, the run's recorder and the balance summary: the player gets through the first
// lessons by tapping the real UI, a seed replays the same game, and the summary counts the targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunRecorder.h"
#include "app/autoplay/Autoplayer.h"
#include "app/balance/Balance.h"
#include "engine/core/Scene.h"
#include "framework/assets/LocalAssetMgr.h"
#include "framework/bus/Send.h"
#include "model/CurrencyMgr.h"
#include "model/ModelTypes.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "ui/window/UiQuery.h"
#include "tests/app/GameProcess.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the built-in player against the real game and checks what it buys, when it saves, and what
// is reported about it. In-process tests hook the player to the end of each frame and let
// simulated seconds pass, reading levels and gold from the global managers. The replay test starts
// the game program twice as a child process and compares the reports it prints. The summary test
// needs no game: it feeds hand-made reports to the Markdown and SVG writers.
TEST(Autoplayer, LearnsEveryUpgradeInTheFirstMinutesByTapping) {
    GameHarness game(3);
    Autoplayer player;
    RunRecorder recorder(false);
    // The recorder runs before the player, so it sees a frame before the player acts on it. Both
    // are captured by reference and must outlive the frames that are run; being declared earlier,
    // they are destroyed after the connection.
    const engine::Connection frames = game.Session().AddFrameEndObserver([&] {
        recorder.AfterFrame();
        player.AfterFrame();
    });
    game.RunSeconds(240);

    UpgradeMgr& upgrades = UpgradeMgr::Instance();
    EXPECT_GE(upgrades.GetLevel(UpgradeType::Add), 4);
    EXPECT_GE(upgrades.GetLevel(UpgradeType::Merge), 1);
    EXPECT_GE(upgrades.GetLevel(UpgradeType::Income), 1);
    EXPECT_GE(upgrades.GetLevel(UpgradeType::Expand), 2);
    EXPECT_GT(player.Taps(), 0);

    // The milestones come in the order the panel teaches them, each once.
    const nlohmann::json stats = recorder.Stats();
    const nlohmann::json& m = stats["milestones"];
    // Reading a missing key of a const JSON object is undefined, so the keys are checked before
    // the times are compared.
    ASSERT_TRUE(m.contains("firstAdd") && m.contains("firstMerge") && m.contains("firstIncome") && m.contains("firstExpand"));
    EXPECT_LT(m["firstAdd"], m["firstMerge"]);
    EXPECT_LT(m["firstMerge"], m["firstIncome"]);
    EXPECT_LT(m["firstIncome"], m["firstExpand"]);
    EXPECT_GE(stats["merges"], 1);
    // The floor agrees with the levels above: four Adds, one Merge, one Income and one Expand,
    // from level 1 to 2, make seven purchases.
    EXPECT_GT(stats["purchases"], 6);
    EXPECT_GT(stats["longestWaitSeconds"], 0.0);
    EXPECT_LT(stats["longestWaitSeconds"], 240.0);
    // 240 simulated seconds are four whole minutes, hence four entries.
    EXPECT_EQ(recorder.Timeline().size(), 4u) << "one entry a simulated minute";
}

// The built-in player decides on the screen a player sees: set up by hand, then a few seconds of play.
class PlayerDecision : public ::testing::Test {
protected:
    GameHarness game{3};
    Autoplayer player;
    bool playing = false;  // the player looks at the screen once the test has set it up
    // Declared last, so it is destroyed before the player, the flag and the game that its callback
    // uses.
    engine::Connection frames;

    // The observer is attached before the first three seconds run, but the flag is still false, so
    // the player makes no tap while the main screen comes up.
    void SetUp() override {
        frames = game.Session().AddFrameEndObserver([this] {
            if (playing) player.AfterFrame();
        });
        game.RunSeconds(3);  // the main screen
    }
    // The flag stays true afterwards. Tests that go on with game.Step() rely on this: the player
    // keeps playing in those frames too.
    void Play(double seconds) {
        playing = true;
        game.RunSeconds(seconds);
    }
    static int Level(UpgradeType type) { return UpgradeMgr::Instance().GetLevel(type); }
};

// Its taps go where a finger's would: a button under something else is not there to tap.
TEST_F(PlayerDecision, NeverTapsAButtonSomethingCovers) {
    // The mask's clone is added under the window's root, over the buttons. The pointer is kept to
    // destroy the mask later, which leaves the same screen with the buttons within reach.
    engine::Node* cover = UiQuery::Find("Win_MainWindow/Root")
                              ->AddChild(LocalAssetMgr::Instance().Load_UIPrefab("WindowMask")->Clone());
    Play(10);
    // The tap count is the stricter check: a tap that hit the mask and bought nothing would still
    // show here.
    EXPECT_EQ(player.Taps(), 0);
    EXPECT_EQ(Level(UpgradeType::Add), 0);
    engine::Scene::Destroy(cover);
    Play(5);
    EXPECT_GE(Level(UpgradeType::Add), 1) << "the free Add, once it can be reached";
}

// With the hole full and nothing to merge: the cheaper of Expand and Income first, either way round.
class CheaperFirst : public PlayerDecision, public ::testing::WithParamInterface<bool> {};

TEST_P(CheaperFirst, BuysTheCheaperOfExpandAndIncomeFirst) {
    const bool expandCheaper = GetParam();
    // Four different levels fill the hole without giving a pair to merge, which leaves Expand and
    // Income to choose from.
    for (const int level : {1, 2, 3, 4}) Send::SendMsg(SendType::FloorUnlock, {Arg{level}});
    Play(10);  // the player closes the new-tentacle window
    ASSERT_TRUE(WorldMgr::Instance().FloorUnlockNumCheck()) << "the hole should be full";
    UpgradeItemInfo& income = *UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Income);
    const UpgradeItemInfo& expand = *UpgradeMgr::Instance().GetUpgradeItem(UpgradeType::Expand);
    income.SetLevel(expandCheaper ? 6 : 0);  // 5000 or 100 against Expand's 200
    // The cost has to match the new level before the next line derives the gold from it.
    income.FreshCost();
    // One percent above the dearer price makes either purchase affordable, so the order shows a
    // choice and not a lack of gold. It does not pay for both: with costs of 5000 and 200 the gold
    // is 5050, and buying Expand leaves 4850.
    CurrencyMgr::Instance().SetGold(std::max(income.cost, expand.cost) * 1.01);
    const int incomeBefore = income.Level(), expandBefore = expand.Level();
    // Stops at the first purchase, or after five seconds at 60 frames a second. If nothing is
    // bought, one of the two checks below fails.
    for (int frame = 0; frame < 5 * 60 && income.Level() == incomeBefore && expand.Level() == expandBefore; ++frame)
        game.Step();
    EXPECT_EQ(expand.Level() > expandBefore, expandCheaper) << "the first purchase";
    EXPECT_EQ(income.Level() > incomeBefore, !expandCheaper) << "the first purchase";
}

INSTANTIATE_TEST_SUITE_P(Prices, CheaperFirst, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ExpandCheaper" : "IncomeCheaper"; });

// Within 90 s of income of the next world's price it saves: no upgrade, then the world. Further off
// it goes on buying upgrades.
class SavingForAWorld : public PlayerDecision, public ::testing::WithParamInterface<double> {};

TEST_P(SavingForAWorld, SavesForTheNextWorldWhenTheIncomeReachesItWithinNinetySeconds) {
    const double secondsShort = GetParam();
    const bool saves = secondsShort < 90;
    for (const int level : {3, 3}) Send::SendMsg(SendType::FloorUnlock, {Arg{level}});
    Play(35);  // the window closed and the income measured (every 30 s)
    const double income = WorldMgr::Instance().FactorysPerSecondIncome();
    ASSERT_GT(income, 0);
    const double price = RefWorld::GetRef(2)->Price;
    // Leaves the gold short by exactly the given seconds of the income just measured; at 45, the
    // missing part is 45 times the income per second.
    CurrencyMgr::Instance().SetGold(price - income * secondsShort);
    // Merge is left out of the sum, so a merge during the wait does not count as spending.
    const auto upgrades = [] { return Level(UpgradeType::Add) + Level(UpgradeType::Income) + Level(UpgradeType::Expand); };
    const int before = upgrades();
    for (int frame = 0; frame < 180 * 60 && WorldMgr::Instance().currentWorldID() == 1; ++frame) {
        game.Step();
        // The sum is compared only while the game is still in world 1, so the move to world 2
        // cannot be taken for a purchase. For 300 seconds short an upgrade is the expected end,
        // and the test returns as passed; for 2 and 45 it is a failure.
        if (WorldMgr::Instance().currentWorldID() == 1 && upgrades() != before) {
            ASSERT_FALSE(saves) << "spent what it was saving";
            return;
        }
    }
    EXPECT_TRUE(saves) << "saved for a world " << secondsShort << " s of income away";
    EXPECT_EQ(WorldMgr::Instance().currentWorldID(), 2);
}

// Two values lie below the 90 seconds and one well above. The cast drops the decimal point, which
// a test name may not contain.
INSTANTIATE_TEST_SUITE_P(SecondsOfIncomeShort, SavingForAWorld, ::testing::Values(2.0, 45.0, 300.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "s"; });

// Runs the game program to the end; its stdout and stderr.
struct Output {
    std::string out, err;
};

// The output files are read only after the child has exited, so they are complete. A bad exit code
// is an EXPECT because ASSERT cannot be used in a function that returns a value.
Output RunGame(const fs::path& folder, const std::vector<std::string>& arguments) {
    pid_t child = StartGame(folder, "run", arguments);
    EXPECT_EQ(WaitExit(child), 0);
    return {ReadBytes(folder / "run.out"), ReadBytes(folder / "run.err")};
}

// Counts the places where the marker text occurs; searching on from at + 1 keeps the same one from
// being found twice.
int ProgressLines(const std::string& err) {
    int lines = 0;
    for (size_t at = err.find("] gold "); at != std::string::npos; at = err.find("] gold ", at + 1)) ++lines;
    return lines;
}

TEST(Autoplayer, TheSameSeedGivesTheSameReport) {
    // Each run has its own folder, so the second cannot pick up the save of the first.
    TempDir first, second;
    const auto arguments = [](const fs::path& folder, bool quiet) {
        std::vector<std::string> words{"--headless", "--autoplay", "--seconds", "300", "--seed", "11", "--new-game",
                                       "--report", "--save", (folder / "save.db").string()};
        if (quiet) words.push_back("--quiet");
        return words;
    };
    const Output a = RunGame(first.Path(), arguments(first.Path(), false));
    // Only this run is quiet, so equal reports also show that the progress lines do not affect the
    // game.
    const Output b = RunGame(second.Path(), arguments(second.Path(), true));
    nlohmann::json reportA = nlohmann::json::parse(a.out), reportB = nlohmann::json::parse(b.out);
    // This entry can hold a path, which would differ between the two folders although the games
    // are the same.
    reportA.erase("analyticsFile");
    reportB.erase("analyticsFile");
    EXPECT_EQ(reportA, reportB);
    // Two runs in which the player did nothing would be equal as well; this rules them out.
    EXPECT_GT(reportA["stats"]["taps"], 0);
    EXPECT_EQ(ProgressLines(a.err), 5) << "one line a simulated minute";
    EXPECT_EQ(ProgressLines(b.err), 0) << "--quiet";
}

// Times are in seconds. A world time of 0 means the world was not reached, and its milestone is
// left out instead of being written as 0.
nlohmann::json RunReport(double world2, double world3, double wait) {
    nlohmann::json milestones = {{"firstAdd", 2.0}};
    if (world2 > 0) milestones["world2"] = world2;
    if (world3 > 0) milestones["world3"] = world3;
    return {{"currentWorldID", world3 > 0 ? 3 : 2},
            {"stats", {{"milestones", milestones}, {"longestWaitSeconds", wait}, {"goldEarned", 1e9}}},
            {"timeline", {{{"seconds", 60.0}, {"gold", 100.0}, {"weight", 20.0}},
                          {{"seconds", 120.0}, {"gold", 1e6}, {"weight", 60.0}}}}};
}

TEST(BalanceSummary, CountsTheTargetsAndShowsFailedRuns) {
    // World 2 comes at 25, 45 and 19 minutes and world 3 at 90, not at all and 130. The fourth run
    // has no report and stands for a failed one.
    const std::vector<BalanceRun> runs{{1, 20, RunReport(25 * 60, 90 * 60, 100)},
                                       {2, 20, RunReport(45 * 60, 0, 250)},
                                       {3, 20, RunReport(19 * 60, 130 * 60, 60)},
                                       {4, 0, nullptr}};
    const std::string md = BalanceMarkdown(runs, 7200, 30);
    EXPECT_NE(md.find("3 of 4 autoplayed runs"), std::string::npos) << md;
    // Only 25 lies between 20 and 40 minutes; 19 is too early and 45 too late. The failed run is
    // not part of the 3.
    EXPECT_NE(md.find("world 2 reached in 20 to 40 minutes: 1 of 3 runs"), std::string::npos) << md;
    EXPECT_NE(md.find("world 3 reached within two hours: 1 of 3 runs"), std::string::npos) << md;
    // The waits are 100, 250 and 60 seconds: the median 100 s is 1.7 minutes and the longest, 250
    // s, is 4.2.
    EXPECT_NE(md.find("median 1.7 min, worst 4.2 min"), std::string::npos) << md;
    // After the name come the number of runs that reached it, the median, the earliest and the
    // latest time in minutes.
    EXPECT_NE(md.find("| world2 | 3 | 25.0 | 19.0 | 45.0 |"), std::string::npos) << md;
    EXPECT_NE(md.find("| 4 | failed |"), std::string::npos) << md;

    const std::string svg = BalanceSvg(runs, 7200);
    size_t lines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++lines;
    // Three finished runs with two curves each make six; the failed run draws none.
    EXPECT_EQ(lines, 6u) << "gold and weight of each finished run";
    EXPECT_NE(svg.find(">world2 25.0<"), std::string::npos);
}

}  // namespace
