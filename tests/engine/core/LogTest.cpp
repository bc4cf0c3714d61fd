#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One run of the game's log: a child process that opens the file and logs one line.
void LogOneRun(const fs::path& file, const std::string& line) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetConsoleEnabled(false);
        Log::OpenFile(file);
        Log::Info("{0}", line);
        ::_exit(0);  // as a killed run would: whatever was logged must be in the file already
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Log, FileKeepsTheEarlierRunsInABoundedNumberOfFiles) {
    TempDir dir;
    const int runs = static_cast<int>(Log::kKeptFiles) + 3;
    for (int run = 1; run <= runs; ++run) LogOneRun(dir / "game.log", "run " + std::to_string(run));

    EXPECT_NE(ReadBytes(dir / "game.log").find("run " + std::to_string(runs)), std::string::npos);
    for (std::size_t back = 1; back <= Log::kKeptFiles; ++back) {
        const std::string rotated = ReadBytes(dir / ("game." + std::to_string(back) + ".log"));
        EXPECT_NE(rotated.find("run " + std::to_string(runs - static_cast<int>(back))), std::string::npos)
            << "game." << back << ".log: " << rotated;
    }
    EXPECT_FALSE(fs::exists(dir / ("game." + std::to_string(Log::kKeptFiles + 1) + ".log")));
}

// A fault that repeats a line a row writes its first lines and counts the rest: the count is said
// once the work is done, and info lines are never held back.
TEST(Log, ALimitWritesTheFirstFaultLinesAndCountsTheOthers) {
    LogCapture log;
    {
        LogLimit limit("table units", 2);
        for (int row = 1; row <= 5; ++row) Log::Warning("duplicate key in row {0}", row);
        Log::Info("table read");
        Log::Error("a last fault");
    }
    Log::Error("after the table");
    EXPECT_EQ(log.Count("duplicate key"), 2);
    EXPECT_TRUE(log.Contains("table read"));
    EXPECT_FALSE(log.Contains("a last fault"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "table units: 6 warnings and errors in all; the first 2 are above, the other 4 were only counted"));
    EXPECT_TRUE(log.Contains("after the table"));
}

}  // namespace
