// The recordings of real play in tests/data/replays (the built-in player's taps natively, a player's
// in the browser) replay to their recorded end; a change to the game's behaviour shows as a drift
// with its second. After a change that is meant, scripts/make-replays.sh
// makes them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "app/GameSession.h"
#include "app/replay/Replayer.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(GAME_SOURCE_DATA_DIR).parent_path() / "tests" / "data" / "replays";

replay::Recording Read(const char* name) {
    auto read = replay::ReadRecordingFile(kReplays / name);
    EXPECT_TRUE(read.recording) << name << ": " << read.problem;
    return read.recording ? std::move(*read.recording) : replay::Recording{};
}

// The scene's digests, kept from one checksum to the next, are what a fresh read gives: each root's
// clone has kept nothing.
void ExpectKeptDigestsFresh() {
    const engine::Scene* scene = engine::Scene::Active();
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < scene->RootCount(); ++i) {
        const engine::Node& root = *scene->Root(i);
        EXPECT_EQ(root.ShownDigest(), root.Clone()->ShownDigest()) << root.Name();
    }
}

// Plays the whole recording in this process's one session.
std::optional<replay::Drift> Replay(const replay::Recording& recording, const fs::path& dataRoot,
                                    long long& framesPlayed) {
    GameSession session(replay::ReplaySetup(recording, dataRoot));
    replay::Replayer replayer(recording, true);
    replayer.Attach();
    while (replayer.PlayFrame(session)) {
    }
    ExpectKeptDigestsFresh();
    framesPlayed = replayer.FramesPlayed();
    return replayer.FoundDrift();
}

class CheckedInReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(CheckedInReplay, ReplaysToItsRecordedEnd) {
    const replay::Recording recording = Read(GetParam());
    ASSERT_EQ(recording.start.cutAt, 0) << "a checked-in recording is a whole session";
    ASSERT_FALSE(recording.frames.empty());
    long long played = 0;
    const auto drift = Replay(recording, GAME_SOURCE_DATA_DIR, played);
    EXPECT_FALSE(drift) << "drifted at second " << drift->second << " (frame " << drift->frame << "): " << drift->what
                        << "; if the change is meant, run scripts/make-replays.sh";
    EXPECT_EQ(played, recording.frameCount);
}

INSTANTIATE_TEST_SUITE_P(Recordings, CheckedInReplay,
                         ::testing::Values("first-five-minutes.rec", "world-purchase.rec", "ad-heavy.rec",
                                           "half-hour.rec", "from-browser.rec", "from-browser-long.rec"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// The data folder with one price of the tables changed: the Expand to level 2 costs 210, not 200.
fs::path DataWithExpandPriceChanged(const fs::path& root) {
    for (const auto& entry : fs::directory_iterator(GAME_SOURCE_DATA_DIR))
        if (entry.path().filename() != "refdata") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::copy(fs::path(GAME_SOURCE_DATA_DIR) / "refdata", root / "refdata");
    const fs::path table = root / "refdata" / "upgrade.txt";
    std::stringstream text;
    text << std::ifstream(table).rdbuf();
    const std::string changed = std::regex_replace(text.str(), std::regex("\n1\t2\t5\t300\t400\t200\t"), "\n1\t2\t5\t300\t400\t210\t");
    EXPECT_NE(changed, text.str()) << "the first row of the upgrade table has changed: pick another price";
    std::ofstream(table, std::ios::trunc) << changed;
    return root;
}

TEST(CheckedInReplayDrift, APriceChangeInTheTablesDriftsAtTheSecondOfThePurchase) {
    const replay::Recording recording = Read("first-five-minutes.rec");
    TempDir data;
    long long played = 0;
    const auto drift = Replay(recording, DataWithExpandPriceChanged(data.Path()), played);
    ASSERT_TRUE(drift) << "the replay did not notice the dearer Expand";
    EXPECT_GT(drift->second, 0);
    EXPECT_LT(drift->second, 300);
    EXPECT_NE(drift->what.find("checksum"), std::string::npos) << drift->what;
    EXPECT_EQ(played, drift->frame);  // it stopped there
    EXPECT_LT(played, recording.frameCount);
}

}  // namespace

// A tap two frames late, near the end, changes no balance before the next second: only the scene
// (a merge two frames behind, a tentacle's pose) shows it, and that is a drift too.
TEST(CheckedInReplayDrift, ATapTwoFramesLateDriftsAtTheNextSecond) {
    replay::Recording recording = Read("first-five-minutes.rec");
    std::vector<replay::RecordedFrame>& f = recording.frames;
    // A lone tap after 250 s with a run of empty frames behind it: [tap, empty x r] becomes
    // [empty x 2, tap, empty x r-2], the same frames in all, the tap two later.
    size_t tap = 0;
    double at = 0;
    long long before = 0;  // frames before the tap
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        at += f[i].seconds * static_cast<double>(f[i].repeat);
        const bool loneTap = f[i].pointerCount > 0 && f[i].repeat == 1 && f[i].adCount == 0 && !f[i].checkedSecond;
        const bool emptyRun = f[i + 1].pointerCount == 0 && f[i + 1].adCount == 0 && f[i + 1].repeat >= 3 &&
                              f[i + 1].seconds == f[i].seconds;
        if (at > 250 && loneTap && emptyRun) {
            tap = i;
            break;
        }
        before += f[i].repeat;
    }
    ASSERT_GT(tap, 0u) << "the recording has no tap after 250 s to move";
    replay::RecordedFrame empty = f[tap + 1];
    empty.repeat = 2;
    empty.checkedSecond.reset();
    const replay::RecordedFrame moved = f[tap];
    f[tap + 1].repeat -= 2;
    f[tap] = empty;
    f.insert(f.begin() + static_cast<std::ptrdiff_t>(tap) + 1, moved);
    long long played = 0;
    const auto drift = Replay(recording, GAME_SOURCE_DATA_DIR, played);
    ASSERT_TRUE(drift) << "the replay did not notice the tap two frames late";
    EXPECT_GE(drift->second, static_cast<long long>(at));
    EXPECT_LE(drift->second, static_cast<long long>(at) + 1);
    const long long movedFrame = before + 1;
    EXPECT_LE(drift->firstFrame, movedFrame) << "the range the drift is in holds the frame that changed";
    EXPECT_GE(drift->frame, movedFrame);
}
