// The wall clock of the process's start, for the one figure of how long the first frame took (a log
// line, never the report, which stays the same for the same seed).
#pragma once

#include <chrono>

inline const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

inline double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}
