// What a recording holds and how a replay holds it to account: the recorder's lines for frames of
// different times and screen changes, and the replayer's checks of ads, pointers and drifts, on small
// hand-written recordings played into a real session.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/replay/Replayer.h"
#include "app/replay/SessionRecorder.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerInput.h"

namespace {

class TextSink final : public replay::RecordingSink {
public:
    explicit TextSink(std::string& text) : text_(text) {}
    void Append(std::string_view lines) override { text_.append(lines); }

private:
    std::string& text_;
};

// Frames of one time with nothing in them are one run; a new time ends it, and a new screen size, even
// of its height alone, is written with its frame.
TEST(SessionRecorderTest, RunsEndAtANewTimeAndEveryScreenChangeIsWritten) {
    std::string text;
    {
        replay::SessionRecorder recorder({}, std::make_unique<TextSink>(text));
        engine::Time::time = 0;  // no checksum second comes up
        const auto frame = [&recorder](float seconds, int width, int height) {
            engine::Screen::width = width;
            engine::Screen::height = height;
            recorder.BeforeFrame(seconds);
            recorder.AfterFrame();
        };
        frame(0.01f, 375, 667);
        frame(0.01f, 375, 667);
        frame(0.01f, 375, 667);
        frame(0.02f, 375, 667);
        frame(0.02f, 375, 700);
        recorder.Close();
    }
    const std::string frames = text.substr(text.find("frames\n") + 7);
    EXPECT_EQ(frames, "f 0.01\ns 375 667\nf 0.01 x2\nf 0.02\nf 0.02\ns 375 700\nend\n");
}

class ReplayerTest : public ::testing::Test {
protected:
    // A new game's recording with these frame lines.
    static replay::Recording Read(const std::string& frames) {
        replay::RecordingStart start;
        start.data = replay::DataVersion();
        auto read = replay::ReadRecording(replay::WriteStart(start) + frames);
        EXPECT_TRUE(read.recording) << read.problem;
        return read.recording ? std::move(*read.recording) : replay::Recording{};
    }

    // Plays `recording` to its end or its drift; `duringFrame` runs inside each frame, as the ad network would.
    std::optional<replay::Drift> Play(const replay::Recording& recording,
                                      std::function<void(replay::Replayer&)> duringFrame = {}) {
        GameSession session(replay::ReplaySetup(recording, GAME_SOURCE_DATA_DIR));
        replay::Replayer replayer(recording, true);
        replayer.Attach();
        engine::Connection during;
        if (duringFrame) during = session.AddFrameStartObserver([&](float) { duringFrame(replayer); });
        while (replayer.PlayFrame(session)) {
        }
        // once drifted it stays where it stopped
        const long long stopped = replayer.FramesPlayed();
        EXPECT_FALSE(replayer.PlayFrame(session));
        EXPECT_TRUE(replayer.Done());
        EXPECT_EQ(replayer.FramesPlayed(), stopped);
        framesPlayed = stopped;
        return replayer.FoundDrift();
    }

    long long framesPlayed = 0;
};

// Every frame of a run is played, and the run costs the replay no more than its one entry.
TEST_F(ReplayerTest, PlaysEveryFrameOfARun) {
    const replay::Recording recording = Read("f 0.016666668\ns 375 667\nf 0.016666668 x99\nend\n");
    const auto drift = Play(recording);
    EXPECT_FALSE(drift) << drift->what;
    EXPECT_EQ(framesPlayed, 100);  // before the ad network loads its first ad
    EXPECT_NEAR(engine::Time::time, 100 / 60.0, 1e-3);
}

// The ad network must do what was recorded in the frame it was recorded in: an event that never
// comes and one of the other format are drifts, and the replay stops at that frame. One session a
// process: a case each.
struct AdCase {
    const char* name;
    const char* adLines;
    std::vector<std::pair<engine::AdEvent, engine::AdFormat>> heard;
    bool drifts;
};

void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }

class ReplayerAdTest : public ReplayerTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ReplayerAdTest, AnAdEventThatDiffersOrNeverComesIsADrift) {
    const AdCase& c = GetParam();
    const replay::Recording recording = Read(std::string("f 0.02 x5\nf 0.02\ns 375 667\n") + c.adLines + "f 0.02 x5\n");
    long long frame = 0;
    const auto drift = Play(recording, [&](replay::Replayer& replayer) {
        if (++frame != 6) return;
        for (const auto& [event, format] : c.heard) replayer.OnAdEvent(event, format);
    });
    EXPECT_EQ(drift.has_value(), c.drifts);
    EXPECT_EQ(framesPlayed, c.drifts ? 6 : 11);
    if (drift) {
        EXPECT_EQ(drift->frame, 6);
    }
}

using engine::AdEvent;
using engine::AdFormat;
INSTANTIATE_TEST_SUITE_P(
    Ads, ReplayerAdTest,
    ::testing::Values(AdCase{"AsRecorded", "a shown rewarded\n", {{AdEvent::Shown, AdFormat::Rewarded}}, false},
                      AdCase{"NeverComes", "a shown rewarded\n", {}, true},
                      AdCase{"OtherFormat", "a shown rewarded\n", {{AdEvent::Shown, AdFormat::Interstitial}}, true},
                      AdCase{"NotRecorded", "", {{AdEvent::Loaded, AdFormat::Rewarded}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pointers are recorded in reference points (750 across) and replayed in the recorded screen's pixels.
TEST_F(ReplayerTest, PointersArePlayedAtTheRecordedScreensScale) {
    const replay::Recording recording = Read("f 0.02\ns 375 667\nm 750 100\nend\n");
    std::vector<engine::PointerEvent> queued;
    Play(recording, [&](replay::Replayer&) {
        const auto events = engine::PointerInput::Queued();
        queued.assign(events.begin(), events.end());
    });
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_FLOAT_EQ(queued[0].position.x, 375);
    EXPECT_FLOAT_EQ(queued[0].position.y, 50);
}

}  // namespace
