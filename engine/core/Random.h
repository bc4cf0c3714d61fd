// The one engine-wide random generator (a Mersenne twister with a fixed default seed), so a run can be
// replayed: tests and the autoplayer fix the seed.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }
    // Uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max) {
        if (max <= min) return min;
        const float t = static_cast<float>(Engine()() - Engine().min()) /
                        static_cast<float>(Engine().max() - Engine().min());
        return min + (max - min) * t;
    }
    static float Value() { return Range(0.0f, 1.0f); }  // [0, 1]
    // The next number it would give, left in place: a fingerprint of how far the sequence has gone.
    static std::uint32_t Peek() {
        std::mt19937 copy = Engine();
        return static_cast<std::uint32_t>(copy());
    }

private:
    static std::mt19937& Engine() {
        static std::mt19937 engine{5489u};
        return engine;
    }
};

}  // namespace engine
