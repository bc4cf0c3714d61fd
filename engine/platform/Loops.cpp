#include "engine/platform/Loops.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

long long RunHeadless(const StepFunction& step, double seconds, float frameSeconds) {
    const auto frames = static_cast<long long>(std::ceil(seconds / frameSeconds - 1e-9));
    for (long long i = 0; i < frames; ++i) step(frameSeconds);
    return frames;
}

long long RunRealTime(const StepFunction& step, std::optional<double> seconds,
                      const std::function<bool()>& stopRequested) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kFixedStep));
    long long frames = 0;
    auto next = Clock::now();
    while (!stopRequested() && (!seconds || frames * static_cast<double>(kFixedStep) < *seconds)) {
        step(kFixedStep);
        ++frames;
        next = std::max(next + frame, Clock::now() - frame);
        std::this_thread::sleep_until(next);
    }
    return frames;
}

}  // namespace engine
