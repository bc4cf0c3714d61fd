// The main loops that drive StepFrame(): headless (no display, a fixed step, as fast as the machine
// allows) and real time (a fixed step paced by the wall clock). A browser drives frames itself.
#pragma once

#include <functional>
#include <optional>

namespace engine {

inline constexpr float kFixedStep = 1.0f / 60.0f;  // seconds of wall time per frame

using StepFunction = std::function<void(float unscaledSeconds)>;

// Steps frames until `seconds` have passed; returns the number of frames.
long long RunHeadless(const StepFunction& step, double seconds, float frameSeconds = kFixedStep);

// Steps one frame per kFixedStep of wall time until `seconds` have passed (unset: no limit) or
// `stopRequested` says so; a late frame is not made up, so a stalled machine slows the game.
long long RunRealTime(const StepFunction& step, std::optional<double> seconds,
                      const std::function<bool()>& stopRequested);

}  // namespace engine
