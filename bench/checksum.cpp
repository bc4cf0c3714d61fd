// The replay's checksum of the game state and the scene (app/replay/StateChecksum.h) on the world
// scene after ten minutes of play with eighteen tentacles. A recording takes one checksum a simulated
// second (60 frames), and the scene's digests kept from the last one are worked out again only below
// what changed since: BM_LateSecond plays seconds as a recording does, and the checksum's share of
// each ("share_of_a_second") stays under 2%; it allocates nothing. What keeping the digests costs
// the frames shows in bench_world (BM_WorldFrameWithSkins: the same world, no checksums).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/LateWorld.h"
#include "app/replay/StateChecksum.h"
#include "engine/platform/Loops.h"
#include "tests/support/AllocationCount.h"

namespace {

void BM_LateSecond(benchmark::State& state) {
    GameSession& session = LateWorld();
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{}, checksums{};
    std::size_t allocations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 60; ++i) session.StepFrame(engine::kFixedStep);
        const auto played = Clock::now();
        const std::size_t before = testalloc::Count();
        benchmark::DoNotOptimize(replay::GameStateChecksum());
        allocations += testalloc::Count() - before;
        checksums += Clock::now() - played;
        frames += played - start;
    }
    const double checksum = std::chrono::duration<double>(checksums).count();
    state.counters["share_of_a_second"] = checksum / (checksum + std::chrono::duration<double>(frames).count());
    state.counters["checksum_us"] = 1e6 * checksum / static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LateSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
