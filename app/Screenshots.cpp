/*
 * Plays a session with no window and saves the frames that are due as PNG files. AddShotSeries
 * turns a folder and an interval into entries of the same list that holds single pictures.
 * RunScreenshots walks that list in time order, and attaches the renderer just for the steps
 * expected to reach the next picture.
 */
#include "app/Screenshots.h"

#include <algorithm>
#include <cstdio>

#include "app/GameSession.h"
#include "app/StartClock.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Loops.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/PngFile.h"
#include "engine/render/gles/GlesRenderer.h"


void AddShotSeries(CommandLine& options) {
    // An interval of 0 or less must stop here, since the loop below would never pass its end.
    if (options.shotsDir.empty() || options.every <= 0) return;
    const double until = options.seconds.value_or(kDefaultRunSeconds);
    int index = 1;
    // The first picture is at one interval, not at 0. An interval of 0.5 up to 2 gives four,
    // shot_0001.png to shot_0004.png; the 1e-9 keeps the last one when the sum lands just above
    // the end.
    for (double t = options.every; t <= until + 1e-9; t += options.every) {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%04d.png", index++);
        options.screenshots.push_back({(std::filesystem::path(options.shotsDir) / name).string(), t});
    }
}

bool RunScreenshots(GameSession& session, std::vector<Screenshot> shots, std::optional<double> seconds,
                    const std::function<bool()>& stopRequested, FrameSource* source, ShotSize size) {
    auto offscreen = engine::Offscreen::Create(size.width, size.height);
    if (!offscreen) return false;
    engine::Screen::width = size.width;
    engine::Screen::height = size.height;
    // Declared after the offscreen context, so it is destroyed before it.
    engine::GlesRenderer renderer;
    renderer.SetTargetSize(size.width, size.height);
    offscreen->Bind();

    // The loop moves through the shots with a single index, which needs them in order of time.
    std::stable_sort(shots.begin(), shots.end(), [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
    // The later end wins: 10 s asked for with a last picture at 25 s runs to 25 s.
    const double until = std::max(seconds.value_or(0.0), shots.empty() ? 0.0 : shots.back().at);
    std::vector<std::uint8_t> pixels;
    bool allWritten = true;
    size_t next = 0;
    constexpr double kEpsilon = 1e-6;
    while ((engine::Time::time + kEpsilon < until || next < shots.size()) && !stopRequested()) {
        const std::optional<float> step = source ? source->NextSeconds() : engine::kFixedStep;
        if (!step) break;
        // The frame is drawn during the step, so whether to capture has to be decided beforehand
        // from the time the step should reach.
        const bool capture = next < shots.size() && engine::Time::time + *step + kEpsilon >= shots[next].at;
        session.Driver().SetRenderer(capture ? &renderer : nullptr);
        if (source) {
            source->StepFrame(session);
        } else {
            session.StepFrame(*step);
        }
        if (!capture) continue;
        session.NoteRenderStats(renderer.Stats());
        offscreen->ReadPixels(pixels);
        if (next == 0) engine::Log::Info("first screenshot drawn {0:.0f} ms after start", MillisecondsSinceStart());
        // Pictures due at the same frame share its pixels. If the clock advanced less than
        // expected, nothing is written and the next frame tries again.
        for (; next < shots.size() && engine::Time::time + kEpsilon >= shots[next].at; ++next) {
            const bool written = engine::WritePng(shots[next].file, size.width, size.height, pixels);
            if (written) engine::Log::Info("screenshot {0} at {1:.2f} s", shots[next].file, engine::Time::time);
            allWritten = allWritten && written;
        }
    }
    // The renderer is local to this function, so the driver must not keep its address.
    session.Driver().SetRenderer(nullptr);
    if (stopRequested()) return allWritten;  // a quit before the last picture ends as a normal quit
    // Pictures can be left over here only when the source ran out of frames.
    if (next < shots.size()) engine::Log::Error("no frame reached {0:.2f} s for {1}", shots[next].at, shots[next].file);
    return allWritten && next == shots.size();
}
