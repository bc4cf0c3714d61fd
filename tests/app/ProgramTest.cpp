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
#include "tests/support/Unprivileged.h"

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

// The exit status, or -1 when the game is still running after `seconds`.
int WaitExitWithin(pid_t& game, double seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (::waitpid(game, &status, WNOHANG) == game) {
            game = -1;
            return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Every loop of the program, each busy for a day of game time, answers the first SIGTERM.
TEST(ProgramTest, EveryLoopEndsOnTheFirstQuitSignal) {
    struct Case {
        const char* name;
        std::vector<std::string> (*arguments)(const fs::path& dir);
        const char* startedLog;  // the log that shows the loop running, inside dir
        int status;
    };
    const Case cases[] = {
        {"screenshots",
         [](const fs::path& dir) {
             return std::vector<std::string>{"--screenshot", (dir / "late.png").string(), "--at", "86400", "--save",
                                             (dir / "save.db").string()};
         },
         "game.log", 0},
        // The summary is written, without the runs cut short.
        {"balance",
         [](const fs::path& dir) {
             return std::vector<std::string>{"--balance", "--seeds", "1..6", "--seconds", "86400", "--out",
                                             (dir / "out").string()};
         },
         "out/runs/seed-1/game.log", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        pid_t game = StartGame(dir.Path(), "game", c.arguments(dir.Path()));
        const Reaper reaper{game};
        ASSERT_TRUE(WaitFor(dir / c.startedLog, kStarted)) << ReadBytes(dir / "game.err");
        ::kill(game, SIGTERM);
        EXPECT_EQ(WaitExitWithin(game, 60), c.status) << ReadBytes(dir / "game.err");
    }
}

// A save the run could never write: at the end the game says where it kept the whole game instead,
// ends with an error line, not "the save is closed", and exits with 4.
TEST(ProgramTest, RunWhoseSaveTakesNothingSaysWhereItKeptTheGameAndFails) {
    TempDir dir;
    const fs::path saves = dir / "saves";
    const fs::path save = saves / "save.db";
    const fs::path temp = dir / "temp";
    fs::create_directories(saves);
    fs::create_directories(temp);
    RunUnprivileged(dir.Path(), [&] {
        pid_t first = StartGame(dir.Path(), "first", {"--headless", "--seconds", "1", "--save", save.string()});
        ASSERT_EQ(WaitExit(first), 0) << ReadBytes(dir / "first.err");
        fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
        ::setenv("TMPDIR", temp.c_str(), 1);

        pid_t game = StartGame(dir.Path(), "game", {"--headless", "--seconds", "2", "--save", save.string()});
        const Reaper reaper{game};
        EXPECT_EQ(WaitExitWithin(game, 60), 4);

        fs::permissions(saves, fs::perms::owner_all);
        const std::string err = ReadBytes(dir / "game.err");
        EXPECT_NE(err.find("Kept the whole game as " + (temp / "save.db.unsaved-").string()), std::string::npos)
            << err;
        EXPECT_NE(err.find("the save " + save.string() + " does not hold all of it"), std::string::npos) << err;
        EXPECT_EQ(err.find("the save is closed"), std::string::npos) << err;
    });
}

// The game's data with a units table of `copies` times its rows: every copy's keys repeat the first's.
fs::path DataWithRepeatedUnits(const fs::path& root, int copies) {
    const fs::path source(GAME_SOURCE_DATA_DIR);
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "refdata") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::copy(source / "refdata", root / "refdata");
    const std::string units = ReadBytes(source / "refdata" / "units.txt");
    const size_t rows = units.find('\n', units.find('\n') + 1) + 1;  // after the title and the field names
    std::string table = units.substr(0, rows);
    for (int i = 0; i < copies; ++i) table += units.substr(rows);
    WriteTextFile(root, "refdata/units.txt", table);
    return root;
}

// A table of a million repeated rows writes a bounded number of its lines and the count of all of
// them, and a quit signal while it loads ends the game at once rather than after the load.
TEST(ProgramTest, AHugeDamagedTableIsCountedNotListedAndAQuitEndsItsLoad) {
    TempDir dir;
    const fs::path data = DataWithRepeatedUnits(dir / "data", 20000);  // 1.1 million rows, 10 MB
    fs::create_directory(dir / "run");
    pid_t game = StartGame(dir / "run", "game",
                           {"--headless", "--seconds", "1", "--data", data.string(), "--save", (dir / "run" / "s.db").string()});
    ASSERT_EQ(WaitExit(game), 0) << ReadBytes(dir / "run" / "game.err");
    const std::string log = ReadBytes(dir / "run" / "game.log");
    size_t duplicates = 0;
    for (size_t at = log.find("duplicate key"); at != std::string::npos; at = log.find("duplicate key", at + 1)) ++duplicates;
    EXPECT_LE(duplicates, 50u);
    EXPECT_NE(log.find("table units: 1119944 warnings and errors in all"), std::string::npos) << log.substr(log.size() - 2000);

    const fs::path slow = DataWithRepeatedUnits(dir / "slow", 100000);  // 50 MB
    fs::create_directory(dir / "quit");
    game = StartGame(dir / "quit", "game",
                     {"--headless", "--seconds", "86400", "--data", slow.string(), "--save", (dir / "quit" / "s.db").string()});
    const Reaper reaper{game};
    ASSERT_TRUE(WaitFor(dir / "quit" / "game.log", "duplicate key")) << ReadBytes(dir / "quit" / "game.err");
    ::kill(game, SIGTERM);
    EXPECT_EQ(WaitExit(game), 128 + SIGTERM) << "the load went on to its end";
    EXPECT_NE(ReadBytes(dir / "quit" / "game.err").find("it ends at once"), std::string::npos);
}

TEST(ProgramTest, BalanceIntoAFolderThatCannotBeMadeSaysSo) {
    TempDir dir;
    WriteBytes(dir / "file", "not a folder");
    pid_t game = StartGame(dir.Path(), "game", {"--balance", "--seeds", "1", "--out", (dir / "file" / "out").string()});
    const Reaper reaper{game};
    EXPECT_EQ(WaitExitWithin(game, 60), 2);
    const std::string err = ReadBytes(dir / "game.err");
    EXPECT_NE(err.find("balance: the folder " + (dir / "file" / "out" / "runs").string() + " cannot be written"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("could not start"), std::string::npos) << err;
}

}  // namespace
