/*
 * Starts a recorder on a running session, and carries out a whole replay: read the file, refuse
 * what cannot replay, build a session from the recording, play its frames, then report. The
 * Replayer supplies the frames in all three ways of playing: in a window, for screenshots, or in a
 * plain loop without either. Refusals go to stderr, the report to stdout.
 */
#include "app/replay/ReplayMode.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/QuitSignals.h"
#include "app/RunRecorder.h"
#include "app/Screenshots.h"
#include "app/Windowed.h"
#include "app/replay/RecordingFile.h"
#include "app/replay/Replayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace replay {
namespace {

// Lets RunScreenshots step the session with recorded frames; the replayer must outlive it.
class ReplayFrames final : public FrameSource {
public:
    explicit ReplayFrames(Replayer& replayer) : replayer_(replayer) {}
    std::optional<float> NextSeconds() const override { return replayer_.NextSeconds(); }
    void StepFrame(GameSession& session) override { replayer_.PlayFrame(session); }

private:
    Replayer& replayer_;
};

bool Play(GameSession& session, Replayer& replayer, const CommandLine& options) {
    // Stops at a quit signal, at the recording's end, or at the time limit if one is given.
    const auto untilDone = [&] {
        return QuitSignal() != 0 || replayer.Done() || (options.seconds && engine::Time::time >= *options.seconds);
    };
    if (options.recording.window) {
        // At the recorded speed: the recorded frames whose time has come, as many a presented frame as
        // that takes (or none, and the window shows the last one again).
        double owed = 0;
        const auto playDue = [&](float measured) {
            owed += measured;
            // A frame is due once half its time is owed, so the picture stays within about half a
            // frame of the clock. With recorded frames of 0.016 and a measured 0.025, one plays
            // and leaves 0.009, a second plays and leaves -0.007, which the next measured time
            // makes up.
            for (auto next = replayer.NextSeconds(); next && owed >= *next * 0.5; next = replayer.NextSeconds()) {
                owed -= *next;
                replayer.PlayFrame(session);
            }
        };
        return RunWindowed(session, std::nullopt, untilDone, {playDue, {}, options.screenshots});
    }
    if (!options.screenshots.empty()) {
        ReplayFrames frames(replayer);
        const auto [width, height] = replayer.FirstScreen();
        return RunScreenshots(session, options.screenshots, options.seconds, [] { return QuitSignal() != 0; }, &frames, {width, height});
    }
    while (!untilDone()) replayer.PlayFrame(session);
    return true;
}

}  // namespace

std::unique_ptr<SessionRecorder> StartRecording(const std::filesystem::path& file, GameSession& session,
                                                std::uint32_t seed, float adSeconds, std::vector<SavedKey> save) {
    auto sink = OpenRecordingFile(file);
    if (!sink) return nullptr;
    // The values fill RecordingStart in the order of its members, so a new member among the first
    // four would shift them.
    auto recorder = std::make_unique<SessionRecorder>(RecordingStart{DataVersion(), seed, adSeconds, std::move(save)},
                                                      std::move(sink));
    recorder->Attach(session);
    return recorder;
}

int RunReplay(const CommandLine& options, const std::filesystem::path& dataRoot) {
    const std::filesystem::path file = options.recording.replay;
    ReadResult read = ReadRecordingFile(file);
    if (!read.recording) {
        std::fprintf(stderr, "replay %s: %s\n", file.string().c_str(), read.problem.c_str());
        return 2;
    }
    // Refers into `read`, which must stay alive as long as the replayer uses it.
    const Recording& recording = *read.recording;
    // A part starts in the middle of a session, and the start lines hold no game state for that
    // moment.
    if (recording.start.cutAt > 0) {
        std::fprintf(stderr, "replay %s: it keeps only the end of its session (from second %.0f): it can be read, "
                     "but only a whole session replays\n", file.string().c_str(), recording.start.cutAt);
        return 2;
    }
    if (recording.cutLines > 0) engine::Log::Info("replay {0}: its torn last line is cut", file.string());

    GameSession session(ReplaySetup(recording, dataRoot));
    // Other tables are no reason to refuse: the replay runs, and the replayer says at the end
    // whether it drifted.
    if (const std::string data = DataVersion(); data != recording.start.data)
        engine::Log::Warning("replay {0}: recorded on tables {1}, these are {2}: it may drift", file.string(),
                             recording.start.data, data);
    RunRecorder runRecorder(false);
    // The observer refers to runRecorder, which therefore has to be declared before it and live
    // through the whole play.
    const engine::Connection runFrames = session.AddFrameEndObserver([&runRecorder] { runRecorder.AfterFrame(); });
    Replayer replayer(recording, !options.recording.window);
    replayer.Attach();
    const bool ran = Play(session, replayer, options);
    if (replayer.FoundDrift()) {
        engine::Log::Warning("{0}", replayer.Summary());
    } else {
        engine::Log::Info("{0}", replayer.Summary());
    }
    nlohmann::json report = session.Report();
    runRecorder.AddToReport(report);
    report["replay"] = replayer.Report();
    std::puts(report.dump(2).c_str());
    // A failed window or picture comes before drift: when both happen, the result is 1.
    return !ran ? 1 : replayer.FoundDrift() ? 3 : 0;
}

}  // namespace replay
