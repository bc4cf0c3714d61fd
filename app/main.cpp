// The program: reads the command line, picks the save, data and seed, boots one game session and
// runs it (in a window, headless at a fixed step, or offscreen for screenshots) and prints the report.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <nlohmann/json.hpp>

#include "ads/vexa/AnalyticsLog.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Paths.h"
#include "app/Screenshots.h"
#include "app/StartClock.h"
#include "app/Windowed.h"
#include "engine/core/Log.h"
#include "engine/platform/Loops.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }

std::unique_ptr<engine::KeyValueStore> OpenSave(const std::filesystem::path& file, bool newGame) {
    if (newGame) engine::Store::SetAside(file);
    return engine::Store::OpenFile(file);
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool Offscreen(const CommandLine& options) { return !options.screenshots.empty(); }

bool CheckPlatform(const CommandLine& options) {
    if (options.autoplay) engine::Log::Warning("--autoplay: the built-in player is not in this build yet");
    if (!options.headless && !Offscreen(options) && !HasDisplay()) {
        std::fputs("no display: run with --headless (no picture, see --report) or --screenshot FILE --at T "
                   "(offscreen PNG)\n", stderr);
        return false;
    }
    return true;
}

bool Run(GameSession& session, const CommandLine& options) {
    if (Offscreen(options)) return RunScreenshots(session, options.screenshots, options.seconds);
    if (options.headless) {
        engine::RunHeadless([&](float step) { session.StepFrame(step); }, options.seconds.value_or(60.0));
        return true;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    return RunWindowed(session, options.seconds, [] { return interrupted != 0; });
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    CommandLine options = *parsed.options;
    AddShotSeries(options);

    const std::filesystem::path saveFile = options.save.empty() ? DefaultSaveFile() : std::filesystem::path(options.save);
    engine::Log::OpenFile(saveFile.parent_path() / "game.log");
    if (!CheckPlatform(options)) return 2;

    SessionSetup setup;
    setup.dataRoot = options.data.empty() ? DefaultDataRoot(argv[0]) : std::filesystem::path(options.data);
    setup.store = OpenSave(saveFile, options.newGame);
    setup.seed = options.seed.value_or(std::random_device{}());
    setup.adSeconds = static_cast<float>(options.adSeconds.value_or(options.headless ? 0.0 : 5.0));
    // The analytics file goes with the save: a run that cannot write the save leaves it alone too.
    if (dynamic_cast<engine::SqliteStore*>(setup.store.get()))
        setup.analyticsFile = saveFile.parent_path() / Vexa::AnalyticsLog::kFileName;
    GameSession session(std::move(setup));
    const bool ran = Run(session, options);
    if (options.report) std::puts(session.Report().dump(2).c_str());
    return ran ? 0 : 1;
}
