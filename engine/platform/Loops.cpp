/*
 * Steps a game a precomputed number of times, with no clock and no waiting.
 */
#include "engine/platform/Loops.h"

#include <cmath>

namespace engine {

long long RunHeadless(const StepFunction& step, double seconds, float frameSeconds) {
    // A part frame counts as a whole one: 1 s in steps of 0.3 s gives 4 frames. The 1e-9 keeps a
    // quotient a hair above a whole number from adding another.
    const auto frames = static_cast<long long>(std::ceil(seconds / frameSeconds - 1e-9));
    for (long long i = 0; i < frames; ++i) step(frameSeconds);
    return frames;
}

}  // namespace engine
