#include "app/Windowed.h"

#include <chrono>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/gles/GlesRenderer.h"

bool RunWindowed(GameSession& session, std::optional<double> seconds, const std::function<bool()>& stopRequested) {
    const auto opened = std::chrono::steady_clock::now();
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
                const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened);
                engine::Log::Info("first frame drawn {0:.0f} ms after the window was asked for", ms.count());
            },
            renderer, [&] { return stopRequested() || (seconds && engine::Time::time >= *seconds); });
        session.Driver().SetRenderer(nullptr);
        session.NoteRenderStats(renderer.Stats());
    }
    return true;
}
