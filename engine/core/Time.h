// The frame clock. The frame driver sets it once per frame, before any update; everyone reads it.
// deltaTime is game time (scaled by timeScale); unscaledDeltaTime is wall time of the frame.
#pragma once

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // seconds of game time since the previous frame
    static inline float unscaledDeltaTime = 0;  // seconds of wall time since the previous frame
    static inline double time = 0;              // seconds of game time since start-up
    static inline double unscaledTime = 0;      // seconds of wall time since start-up
    static inline float timeScale = 1;          // 1 unless a test changes it
    static inline long long frameCount = 0;     // frames stepped so far

    // Called by the frame driver with the measured (or fixed) wall time of the new frame.
    static void BeginFrame(float unscaledSeconds) {
        unscaledDeltaTime = unscaledSeconds;
        deltaTime = unscaledSeconds * timeScale;
        time += deltaTime;
        unscaledTime += unscaledSeconds;
        ++frameCount;
    }
};

}  // namespace engine
