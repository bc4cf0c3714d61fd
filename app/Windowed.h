// The windowed mode: the game in a desktop window, stepped by the measured frame time, drawn every
// frame, until the window closes, `stopRequested` says so or `seconds` of game time have passed.
#pragma once

#include <functional>
#include <optional>

class GameSession;

// False when no window could be opened (logged, with a pointer at the modes that need no display).
bool RunWindowed(GameSession& session, std::optional<double> seconds, const std::function<bool()>& stopRequested);
