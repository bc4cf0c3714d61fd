// The headless loop that drives StepFrame(): no display, a fixed step, as fast as the machine allows.
// The window (Window::Run) steps by the measured frame time; a browser drives frames itself.
#pragma once

#include <functional>

namespace engine {

inline constexpr float kFixedStep = 1.0f / 60.0f;  // seconds of wall time per frame

using StepFunction = std::function<void(float unscaledSeconds)>;

// Steps frames until `seconds` have passed; returns the number of frames.
long long RunHeadless(const StepFunction& step, double seconds, float frameSeconds = kFixedStep);

}  // namespace engine
