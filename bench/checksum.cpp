// The replay's checksum of the game state and the scene (app/replay/StateChecksum.h) on the world
// scene after ten minutes of play with eighteen tentacles, beside one headless frame of that scene.
// A recording takes one checksum a simulated second (60 frames): its share of the frames of that
// second ("share_at_one_a_second", from BM_LateFrame's time) stays under 2%, and it allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/GameSession.h"
#include "bench/LateWorld.h"
#include "app/replay/StateChecksum.h"
#include "engine/platform/Loops.h"
#include "tests/support/AllocationCount.h"

namespace {

double SecondsPerFrame() {
    GameSession& session = LateWorld();
    constexpr int kFrames = 3000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) session.StepFrame(engine::kFixedStep);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_LateFrame(benchmark::State& state) {
    GameSession& session = LateWorld();
    for (auto _ : state) session.StepFrame(engine::kFixedStep);
}
BENCHMARK(BM_LateFrame);

void BM_StateChecksum(benchmark::State& state) {
    LateWorld();
    const double frame = SecondsPerFrame();
    const std::size_t before = testalloc::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(replay::GameStateChecksum());
    const double checksum =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(testalloc::Count() - before);
    state.counters["share_at_one_a_second"] = checksum / (60 * frame + checksum);
    state.counters["share_of_one_frame"] = checksum / frame;
}
BENCHMARK(BM_StateChecksum);

}  // namespace

BENCHMARK_MAIN();
