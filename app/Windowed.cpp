/*
 * Runs a session inside a desktop window and saves pictures of the frames it shows. The window's
 * loop calls back with the measured time; the callback steps the game, or the caller's replacement
 * for it, and then hands the window to WindowShots, which compares the game clock with its list.
 * The renderer is attached to the session's driver only while that loop runs.
 */
#include "app/Windowed.h"

#include <algorithm>

#include "app/GameSession.h"
#include "app/StartClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/gles/GlesRenderer.h"

namespace {

// Writes the pictures whose time the frame just drawn has reached; false when one could not be written.
class WindowShots {
public:
    explicit WindowShots(std::vector<Screenshot> shots) : shots_(std::move(shots)) {
        // AfterFrame looks only at the shot at next_, so the list must be in order of time; shots
        // with equal times keep the order they were given in.
        std::stable_sort(shots_.begin(), shots_.end(), [](const Screenshot& a, const Screenshot& b) { return a.at < b.at; });
    }

    void AfterFrame(const engine::Window& window) {
        constexpr double kEpsilon = 1e-6;
        // Leaves before ReadFrame, so the pixels are read back only for a frame with a picture
        // due.
        if (next_ == shots_.size() || engine::Time::time + kEpsilon < shots_[next_].at) return;
        int width = 0, height = 0;
        window.ReadFrame(pixels_, width, height);
        // One read serves all pictures due by now. A failed write is not tried again: next_ moves
        // on and allWritten_ stays false.
        for (; next_ < shots_.size() && engine::Time::time + kEpsilon >= shots_[next_].at; ++next_) {
            const bool written = engine::WritePng(shots_[next_].file, width, height, pixels_);
            if (written) engine::Log::Info("screenshot {0} of the window at {1:.2f} s", shots_[next_].file, engine::Time::time);
            allWritten_ = allWritten_ && written;
        }
    }
    // A picture whose time never came counts as missing too, as when the window is closed at 5 s
    // with one planned for 8 s.
    bool AllWritten() const { return allWritten_ && next_ == shots_.size(); }

private:
    std::vector<Screenshot> shots_;
    std::vector<std::uint8_t> pixels_;
    size_t next_ = 0;
    bool allWritten_ = true;
};

}  // namespace

bool RunWindowed(GameSession& session, std::optional<double> seconds, const std::function<bool()>& stopRequested,
                 const WindowedFrames& frames) {
    auto window = engine::Window::Open("Tentacle Hole");
    if (!window) {
        engine::Log::Error("no window: play with --headless, or take pictures with --screenshot FILE --at T");
        return false;
    }
    // Lives outside the renderer's block because its result is read after the renderer is gone.
    WindowShots shots(frames.shots);
    {
        engine::GlesRenderer renderer;  // lives inside the window's context
        session.Driver().SetRenderer(&renderer);
        bool first = true;
        window->OnVisibility(frames.onVisibility);
        window->Run(
            [&](float step) {
                if (frames.step) {
                    frames.step(step);
                } else {
                    session.StepFrame(step);
                }
                // Has to follow the step, which moves the game clock that the pictures are
                // compared with.
                shots.AfterFrame(*window);
                if (!first) return;
                first = false;
                engine::Log::Info("first frame presented {0:.0f} ms after start", MillisecondsSinceStart());
            },
            renderer, [&] { return stopRequested() || (seconds && engine::Time::time >= *seconds); });
        // Detached before the block ends and destroys the renderer, since the session outlives it;
        // the stats are copied from it while it still exists.
        session.Driver().SetRenderer(nullptr);
        session.NoteRenderStats(renderer.Stats());
    }
    return shots.AllWritten();
}
