// The analytics file: one whole JSON line per event, written with the save, and only whole lines
// left behind by a process killed while it writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/SDKBundle.h"
#include "ads/vexa/AnalyticsLog.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every line parses and the file ends with a line end; the parsed lines.
std::vector<nlohmann::json> WholeLines(const std::filesystem::path& file) {
    const std::string bytes = ReadBytes(file);
    EXPECT_TRUE(bytes.empty() || bytes.back() == '\n');
    std::vector<nlohmann::json> parsed;
    for (const std::string& line : Lines(file)) {
        parsed.push_back(nlohmann::json::parse(line, nullptr, false));
        EXPECT_FALSE(parsed.back().is_discarded()) << line;
    }
    return parsed;
}

TEST(AnalyticsLogTest, EventsReachTheFileAsJsonLinesWhenFlushed) {
    const TempDir folder;
    const std::filesystem::path file = folder / "analytics.jsonl";
    auto log = std::make_unique<Vexa::AnalyticsLog>(file);
    Vexa::AnalyticsLog& kept = *log;
    SDKBundle::UseAnalytics(std::move(log));
    SDKBundle::TrackCustomEvent("HoleUpgrade", {Arg{1}, Arg{2}});
    SDKBundle::Analytics().AppEvent("ad_Reward_Count_1");
    EXPECT_EQ(ReadBytes(file), "");  // waits for the end of the frame
    kept.Flush();
    const std::vector<nlohmann::json> lines = WholeLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "HoleUpgrade:1:2");
    EXPECT_EQ(lines[0]["kind"], "analytics");
    EXPECT_EQ(lines[0]["args"], nlohmann::json::array({1, 2}));
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[1]["event"], "ad_Reward_Count_1");
    EXPECT_EQ(lines[1]["kind"], "appEvent");
    EXPECT_EQ(lines[0].size(), 4u);  // time, kind, event, args: nothing else about the player
    SDKBundle::UseAnalytics(nullptr);
}

// A line with bytes that are not UTF-8 (a name from a damaged table) is still a whole JSON line.
TEST(AnalyticsLogTest, TextThatIsNotUtf8IsReplacedNotLost) {
    const TempDir folder;
    const std::filesystem::path file = folder / "analytics.jsonl";
    {
        Vexa::AnalyticsLog log(file);
        log.CustomEvent("Bad\xff\xfeName", nlohmann::json::array());
    }
    const std::vector<nlohmann::json> lines = WholeLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].get<std::string>().substr(0, 3), "Bad");
}

TEST(AnalyticsLogTest, ATornLastLineIsCutOffWhenTheFileIsOpenedAgain) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string whole = R"({"time":1,"kind":"analytics","event":"A","args":[]})"
                              "\n";
    const std::vector<Case> cases = {
        {"whole lines stay", whole + whole, whole + whole},
        {"half a line goes", whole + R"({"time":2,"ki)", whole},
        {"a file of half a line is emptied", R"({"time")", ""},
        {"a torn line longer than one read goes", whole + std::string(10000, 'x'), whole},
        {"an empty file stays", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        const std::filesystem::path file = folder / "analytics.jsonl";
        WriteBytes(file, c.before);
        {
            Vexa::AnalyticsLog log(file);
            EXPECT_EQ(ReadBytes(file), c.after);
            log.AppEvent("B");
        }
        const std::vector<nlohmann::json> lines = WholeLines(file);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["event"], "B");
    }
}

// A child process writes events frame after frame until it is killed. Every line it ended is whole
// JSON; the system may cut a write short at the kill, and that torn tail goes when the file is opened.
TEST(AnalyticsLogTest, AKilledProcessLeavesOnlyWholeLines) {
    const TempDir folder;
    const std::filesystem::path file = folder / "analytics.jsonl";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Vexa::AnalyticsLog log(file);
        const std::string padding(300, 'x');  // long lines make a kill inside a write likelier
        for (int frame = 0;; ++frame) {
            for (int i = 0; i < 20; ++i) log.CustomEvent("Frame", nlohmann::json::array({frame, i, padding}));
            log.Flush();
        }
    }
    std::error_code ec;
    for (int wait = 0; wait < 20000 && (std::filesystem::file_size(file, ec) < (1u << 20) || ec); ++wait) usleep(1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string bytes = ReadBytes(file);
    bytes.erase(bytes.rfind('\n') + 1);
    std::istringstream in(bytes);
    std::size_t ended = 0;
    for (std::string line; std::getline(in, line); ++ended)
        ASSERT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << "line " << ended;
    EXPECT_GT(ended, 1000u);
    { Vexa::AnalyticsLog reopened(file); }
    EXPECT_EQ(WholeLines(file).size(), ended);
}

}  // namespace
