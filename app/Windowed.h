// The windowed mode: the game in a desktop window, stepped by the measured frame time, drawn every
// frame, until the window closes, `stopRequested` says so or `seconds` of game time have passed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/CommandLine.h"

class GameSession;

struct WindowedFrames {
    // One frame of the measured time; unset: the session's own step. A replay plays its next frame.
    std::function<void(float measuredSeconds)> step;
    std::function<void(bool shown)> onVisibility;  // the window minimised or back
    std::vector<Screenshot> shots;  // the window's own frame, each at the first frame that reaches its time
};

// False when no window could be opened (logged, with a pointer at the modes that need no display) or
// a picture could not be written.
bool RunWindowed(GameSession& session, std::optional<double> seconds, const std::function<bool()>& stopRequested,
                 const WindowedFrames& frames = {});
