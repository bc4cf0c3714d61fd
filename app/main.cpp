// The program: reads the command line, picks the save, data and seed, boots one game session and
// runs it (in a window, headless at a fixed step, or offscreen for screenshots) and prints the report.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "ads/vexa/AnalyticsLog.h"
#include "app/CommandLine.h"
#include "app/RunRecorder.h"
#include "app/autoplay/Autoplayer.h"
#include "app/replay/ReplayMode.h"
#include "app/balance/Balance.h"
#include "app/GameSession.h"
#include "app/Paths.h"
#include "app/Screenshots.h"
#include "app/QuitSignals.h"
#include "app/StartClock.h"
#include "app/Windowed.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Loops.h"
#include "engine/store/SaveLock.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

namespace {

constexpr int kSaveIncompleteExit = 4;  // the run played, but its save could not keep all of it

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool Offscreen(const CommandLine& options) { return !options.screenshots.empty() && !options.recording.window; }

bool CheckPlatform(const CommandLine& options) {
    if (!options.headless && !Offscreen(options) && !HasDisplay()) {
        std::fputs("no display: run with --headless (no picture, see --report) or --screenshot FILE --at T "
                   "(offscreen PNG)\n", stderr);
        return false;
    }
    return true;
}

bool Run(GameSession& session, const CommandLine& options, replay::SessionRecorder* recorder) {
    const auto quitRequested = [] { return QuitSignal() != 0; };
    if (Offscreen(options)) return RunScreenshots(session, options.screenshots, options.seconds, quitRequested);
    if (options.headless) {
        // As fast as the machine allows, and a quit signal ends it between two frames.
        const double seconds = options.seconds.value_or(kDefaultRunSeconds);
        const auto frames = static_cast<long long>(std::ceil(seconds / engine::kFixedStep - 1e-9));
        for (long long i = 0; i < frames && !QuitSignal(); ++i) session.StepFrame(engine::kFixedStep);
        return true;
    }
    WindowedFrames frames;
    frames.shots = options.screenshots;
    if (recorder) frames.onVisibility = [recorder](bool shown) { recorder->OnVisibility(shown); };
    return RunWindowed(session, options.seconds, quitRequested, frames);
}

// Only the copy of the game that holds the save writes the log beside it: a second copy would
// rotate away, or write into, the log of the one that is playing.
void OpenLog(const std::filesystem::path& saveFile, const engine::SaveLock& lock) {
    if (lock.Held()) {
        engine::Log::OpenFile(saveFile.parent_path() / "game.log");
    } else {
        engine::Log::Warning("The save {0} is not this run's ({1}); this run logs to the console only",
                             saveFile.string(), lock.Problem());
    }
}

void LogQuitSignal() {
    if (const int signal = QuitSignal())
        engine::Log::Info("Quitting on {0}, as on a normal quit", signal == SIGINT ? "SIGINT" : "SIGTERM");
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    CommandLine options = *parsed.options;
    AddShotSeries(options);
    CatchQuitSignals();
    const std::filesystem::path dataRoot = options.data.empty() ? DefaultDataRoot(argv[0]) : std::filesystem::path(options.data);
    if (options.balance) return RunBalance(options, dataRoot, [] { return QuitSignal() != 0; });
    if (!options.recording.replay.empty()) return replay::RunReplay(options, dataRoot);

    const std::filesystem::path saveFile = options.save.empty() ? DefaultSaveFile() : std::filesystem::path(options.save);
    if (const std::string output = OutputOverTheSave(options, saveFile); !output.empty()) {
        std::fprintf(stderr, "%s: it would write over the save %s\n", output.c_str(), saveFile.c_str());
        return 2;
    }
    engine::SaveLock lock = engine::Store::TakeLock(saveFile);  // before the save or its log is touched
    OpenLog(saveFile, lock);
    if (!CheckPlatform(options)) return 2;

    SessionSetup setup;
    setup.dataRoot = dataRoot;
    setup.store = engine::Store::OpenFile(saveFile, std::move(lock), options.newGame);
    setup.seed = options.seed.value_or(std::random_device{}());
    setup.adSeconds = static_cast<float>(options.adSeconds.value_or(options.headless ? 0.0 : 5.0));
    // The analytics file goes with the save: a run that cannot write the save leaves it alone too.
    if (dynamic_cast<engine::SqliteStore*>(setup.store.get()))
        setup.analyticsFile = saveFile.parent_path() / Vexa::AnalyticsLog::kFileName;
    const std::string& recordFile = options.recording.record;
    std::vector<replay::SavedKey> startSave;
    if (!recordFile.empty()) startSave = replay::CaptureSave(*setup.store);  // before the session touches it
    const std::uint32_t seed = setup.seed;
    const float adSeconds = setup.adSeconds;
    bool ran = false;
    bool stored = false;
    {
        GameSession session(std::move(setup));
        std::unique_ptr<replay::SessionRecorder> sessionRecorder;
        if (!recordFile.empty())
            sessionRecorder = replay::StartRecording(recordFile, session, seed, adSeconds, std::move(startSave));
        // Each observer is declared after the session and its connection after the observer, so the
        // connections end first, then the observers, then the session.
        RunRecorder recorder(options.headless && !options.quiet);
        const engine::Connection recorderFrames = session.AddFrameEndObserver([&recorder] { recorder.AfterFrame(); });
        Autoplayer autoplayer(seed);
        engine::Connection autoplayerFrames;
        if (options.autoplay) autoplayerFrames = session.AddFrameEndObserver([&autoplayer] { autoplayer.AfterFrame(); });
        ran = Run(session, options, sessionRecorder.get());
        LogQuitSignal();
        if (sessionRecorder) sessionRecorder->Close();
        if (options.report) {
            nlohmann::json report = session.Report();
            recorder.AddToReport(report);
            if (options.autoplay) report["stats"]["taps"] = autoplayer.Taps();
            std::puts(report.dump(2).c_str());
        }
        stored = session.Close();
    }
    if (!stored) {
        engine::Log::Error("The game ended after {0} frames; the save {1} does not hold all of it (see above)",
                           engine::Time::frameCount, saveFile.string());
        return kSaveIncompleteExit;
    }
    engine::Log::Info("The game ended after {0} frames; the save is closed", engine::Time::frameCount);
    return ran ? 0 : 1;
}
