// The game program as a player's machine runs it: a separate process on a save folder, stopped by a
// signal, and a second copy started on the same save while the first plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/FrameJournal.h"
#include "engine/store/SqliteStore.h"
#include "tests/app/GameProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A game a failed assertion leaves running is killed, not left to play for a day.
struct Reaper {
    pid_t& game;
    ~Reaper() {
        if (game <= 0) return;
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
    }
};

// Waits until `file` holds `text`; false after a generous while (the machine may be loaded).
bool WaitFor(const fs::path& file, const std::string& text) {
    for (int i = 0; i < 3000; ++i) {
        if (ReadBytes(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Playing for a day of game time: only a signal ends it within the test.
std::vector<std::string> LongRun(const fs::path& save) {
    return {"--headless", "--seconds", "86400", "--seed", "1", "--save", save.string()};
}

constexpr const char* kStarted = "LoadTable:<upgrade> end";  // the last line of the start-up

TEST(ProgramTest, QuitSignalsEndTheGameLikeANormalQuit) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        TempDir dir;
        const fs::path save = dir / "save.db";
        pid_t game = StartGame(dir.Path(), "game", LongRun(save));
        const Reaper reaper{game};
        ASSERT_TRUE(WaitFor(dir / "game.log", kStarted)) << ReadBytes(dir / "game.err");
        ::kill(game, signal);

        EXPECT_EQ(WaitExit(game), 0);
        const std::string log = ReadBytes(dir / "game.log");
        EXPECT_NE(log.find(signal == SIGINT ? "Quitting on SIGINT" : "Quitting on SIGTERM"), std::string::npos) << log;
        const auto last = log.rfind("The game ended after ");
        ASSERT_NE(last, std::string::npos) << log;
        EXPECT_EQ(log.find('\n', last), log.size() - 1) << "a line follows the last one:\n" << log;
        // Folded and closed: nothing left for the next start to replay.
        EXPECT_FALSE(fs::exists(engine::FrameJournal::PathFor(save)));
        EXPECT_FALSE(fs::exists(save.string() + "-wal"));
    }
}

TEST(ProgramTest, SecondCopyPlaysInMemoryAndLeavesTheFirstCopysSaveAndLog) {
    TempDir dir;
    const fs::path save = dir / "save.db";
    pid_t first = StartGame(dir.Path(), "first", LongRun(save));
    const Reaper reaper{first};
    ASSERT_TRUE(WaitFor(dir / "game.log", kStarted)) << ReadBytes(dir / "first.err");
    const std::string firstLog = ReadBytes(dir / "game.log");

    pid_t second = StartGame(dir.Path(), "second", {"--headless", "--seconds", "1", "--report", "--save", save.string()});
    EXPECT_EQ(WaitExit(second), 0) << ReadBytes(dir / "second.err");
    const std::string secondErr = ReadBytes(dir / "second.err");
    EXPECT_NE(secondErr.find("another copy of the game has it open"), std::string::npos) << secondErr;
    EXPECT_NE(secondErr.find("this run logs to the console only"), std::string::npos) << secondErr;
    EXPECT_NE(ReadBytes(dir / "second.out").find("\"gold\""), std::string::npos);

    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
    EXPECT_FALSE(fs::exists(dir / "game.1.log")) << "the second copy rotated the first copy's log";
    const std::string log = ReadBytes(dir / "game.log");
    EXPECT_TRUE(log.starts_with(firstLog)) << log;
    EXPECT_EQ(log.find("another copy"), std::string::npos) << log;
    EXPECT_NE(engine::SqliteStore::Open(save), nullptr);
}

}  // namespace
