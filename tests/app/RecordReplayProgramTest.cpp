// --record and --replay as a developer runs them: a recorded run replays to the same report, and a
// recording cut by kill -9 replays to its last whole frame.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/app/GameProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The report less what belongs to the run rather than to the game.
nlohmann::json GameReport(const fs::path& file) {
    nlohmann::json report = nlohmann::json::parse(ReadBytes(file), nullptr, false);
    for (const char* key : {"analyticsFile", "render", "replay"}) report.erase(key);
    if (report.contains("stats")) report["stats"].erase("taps");  // the built-in player's own count
    return report;
}

TEST(RecordReplayProgramTest, ARecordedRunReplaysToTheSameReport) {
    TempDir dir;
    const fs::path recording = dir / "run.rec";
    pid_t game = StartGame(dir.Path(), "record",
                           {"--headless", "--autoplay", "--quiet", "--new-game", "--seed", "2", "--seconds", "40",
                            "--ad-seconds", "3", "--save", (dir / "save.db").string(), "--record", recording.string(),
                            "--report"});
    ASSERT_EQ(WaitExit(game), 0) << ReadBytes(dir / "record.err");
    pid_t replay = StartGame(dir.Path(), "replay", {"--replay", recording.string()});
    ASSERT_EQ(WaitExit(replay), 0) << ReadBytes(dir / "replay.err");

    const nlohmann::json replayed = nlohmann::json::parse(ReadBytes(dir / "replay.out"), nullptr, false);
    EXPECT_EQ(replayed["replay"]["framesPlayed"], 2400);
    EXPECT_EQ(replayed["replay"]["secondsChecked"], 40);
    EXPECT_EQ(GameReport(dir / "replay.out"), GameReport(dir / "record.out"));
}

// A session kept from before the tables changed says so when replayed (and plays on: these tables
// give the same game here, so it matches).
TEST(RecordReplayProgramTest, ASessionOnOtherTablesSaysSoWhenReplayed) {
    TempDir dir;
    const fs::path recording = dir / "run.rec";
    pid_t game = StartGame(dir.Path(), "record",
                           {"--headless", "--autoplay", "--quiet", "--new-game", "--seed", "2", "--seconds", "5",
                            "--save", (dir / "save.db").string(), "--record", recording.string()});
    ASSERT_EQ(WaitExit(game), 0) << ReadBytes(dir / "record.err");
    std::string text = ReadBytes(recording);
    const size_t data = text.find("\ndata ") + 6;
    text.replace(data, 16, "0123456789abcdef");
    WriteTextFile(dir.Path(), "older.rec", text);
    pid_t replay = StartGame(dir.Path(), "replay", {"--replay", (dir / "older.rec").string()});
    EXPECT_EQ(WaitExit(replay), 0) << ReadBytes(dir / "replay.err");
    EXPECT_NE(ReadBytes(dir / "replay.err").find("recorded on tables 0123456789abcdef"), std::string::npos)
        << ReadBytes(dir / "replay.err");
}

TEST(RecordReplayProgramTest, ARecordingCutByKillReplaysToItsLastWholeFrame) {
    TempDir dir;
    const fs::path recording = dir / "cut.rec";
    pid_t game = StartGame(dir.Path(), "record",
                           {"--headless", "--autoplay", "--quiet", "--new-game", "--seed", "3", "--seconds", "86400",
                            "--save", (dir / "save.db").string(), "--record", recording.string()});
    for (int i = 0; i < 3000 && ReadBytes(recording).find("\nc 20 ") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(game, SIGKILL);
    ASSERT_EQ(WaitExit(game), 1000 + SIGKILL);

    pid_t replay = StartGame(dir.Path(), "replay", {"--replay", recording.string()});
    ASSERT_EQ(WaitExit(replay), 0) << ReadBytes(dir / "replay.err");
    const nlohmann::json report = nlohmann::json::parse(ReadBytes(dir / "replay.out"), nullptr, false);
    EXPECT_EQ(report["replay"]["drift"], nullptr);
    EXPECT_FALSE(report["replay"]["ended"]);
    EXPECT_EQ(report["replay"]["framesPlayed"], report["replay"]["framesRecorded"]);
    EXPECT_GE(report["replay"]["secondsChecked"], 20);
    EXPECT_NE(ReadBytes(dir / "replay.err").find("it ends at its last whole frame"), std::string::npos);
}

// A recording that cannot be read, keeps only the end of its session or is of an older format, is
// refused before any game starts, with the reason; so are a file that is not there and a folder.
TEST(RecordReplayProgramTest, ARecordingThatCannotBeReplayedIsRefusedWithTheReason) {
    struct Case {
        const char* text;  // nullptr: give the folder; "": no file at all
        const char* reason;
    };
    const Case cases[] = {
        {"tentacle-hole-recording 3\nseed many\n", "line 2: the seed is not a whole number"},
        {"tentacle-hole-recording 3\nseed 1\ncut 900.5\nframes\nf 0.1\n", "only a whole session replays"},
        // A session the page kept from before an update of the game.
        {"tentacle-hole-recording 1\ndata 0123456789abcdef\nseed 1\nframes\nf 0.1\n", "a recording of format 1; this game reads format 3"},
        {"", "cannot be read (No such file or directory)"},
        {nullptr, "is a folder, not a recording"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::path file = dir / "bad.rec";
        if (!c.text) {
            file = dir.Path();
        } else if (*c.text) {
            WriteTextFile(dir.Path(), "bad.rec", c.text);
        }
        pid_t replay = StartGame(dir.Path(), "replay", {"--replay", file.string()});
        EXPECT_EQ(WaitExit(replay), 2) << c.reason;
        EXPECT_NE(ReadBytes(dir / "replay.err").find(c.reason), std::string::npos) << ReadBytes(dir / "replay.err");
    }
}

// A drift exits 3 and stops the replay at the frame it happened in.
TEST(RecordReplayProgramTest, ADriftExits3AndStopsThere) {
    TempDir dir;
    const fs::path recording = dir / "run.rec";
    pid_t game = StartGame(dir.Path(), "record",
                           {"--headless", "--quiet", "--new-game", "--seed", "2", "--seconds", "3", "--save",
                            (dir / "save.db").string(), "--record", recording.string()});
    ASSERT_EQ(WaitExit(game), 0) << ReadBytes(dir / "record.err");
    std::string text = ReadBytes(recording);
    const size_t second2 = text.find("\nc 2 ");
    ASSERT_NE(second2, std::string::npos) << text;
    text[second2 + 5] = text[second2 + 5] == '0' ? '1' : '0';
    WriteTextFile(dir.Path(), "drifted.rec", text);

    pid_t replay = StartGame(dir.Path(), "replay", {"--replay", (dir / "drifted.rec").string()});
    ASSERT_EQ(WaitExit(replay), 3) << ReadBytes(dir / "replay.err");
    const nlohmann::json report = nlohmann::json::parse(ReadBytes(dir / "replay.out"), nullptr, false);
    EXPECT_EQ(report["replay"]["drift"]["second"], 2);
    EXPECT_EQ(report["replay"]["framesPlayed"], report["replay"]["drift"]["frame"]);
    EXPECT_EQ(report["replay"]["framesPlayed"], 120);
    EXPECT_EQ(report["replay"]["framesRecorded"], 180);
}

}  // namespace
