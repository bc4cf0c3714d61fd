// The one engine-wide random generator (a Mersenne twister with a fixed default seed), so a run can be
// replayed: tests and recordings fix the seed, and every platform draws the same numbers from it.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }
    // Uniform integer in [min, max); min when the range is empty. The standard distributions differ
    // from one library to the next (the browser's is not the desktop's), so this is written out: the
    // multiply-and-reject of Lemire (2019), draw for draw what GCC's library does with this generator.
    static int Range(int min, int max) {
        if (max <= min) return min;
        const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        std::uint64_t product = static_cast<std::uint64_t>(Engine()()) * range;
        if (static_cast<std::uint32_t>(product) < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (static_cast<std::uint32_t>(product) < threshold)
                product = static_cast<std::uint64_t>(Engine()()) * range;
        }
        return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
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
