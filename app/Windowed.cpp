/*
 * Opens a window, lends the session's driver a renderer for as long as the window's loop runs, and
 * takes it back before that renderer dies. The loop calls one lambda to step the game and another
 * to ask whether to stop.
 */
#include "app/Windowed.h"

#include "app/GameSession.h"
#include "app/StartClock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/gles/GlesRenderer.h"

bool RunWindowed(GameSession& session, std::optional<double> seconds, const std::function<bool()>& stopRequested) {
    auto window = engine::Window::Open("Tentacle Hole");
    if (!window) {
        engine::Log::Error("no window: play with --headless, or take pictures with --screenshot FILE --at T");
        return false;
    }
    {
        engine::GlesRenderer renderer;  // lives inside the window's context
        session.Driver().SetRenderer(&renderer);
        bool first = true;
        window->Run(
            [&](float step) {
                session.StepFrame(step);
                if (!first) return;
                first = false;
                engine::Log::Info("first frame presented {0:.0f} ms after start", MillisecondsSinceStart());
            },
            renderer, [&] { return stopRequested() || (seconds && engine::Time::time >= *seconds); });
        // Cleared inside the block, since the renderer's life ends at its brace.
        session.Driver().SetRenderer(nullptr);
        session.NoteRenderStats(renderer.Stats());
    }
    return true;
}
