// One frame of the world scene on the shipped assets with eighteen tentacles and the full population,
// after ten minutes of play: model and scene update, physics step, animators and bone chains, no
// rendering (headless). Target: under 40 us a frame, beside the 16.7 ms of a 60 Hz frame.
// "WithSkins" also rebuilds the tentacles' tube meshes every frame, which only the renderer needs.
// Counters: allocs_per_frame (global operator new calls, averaged over the run) and allocating_frames (the
// share of frames that allocate at all: a spawn, a catch or a refilled strip).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/GameSession.h"
#include "bench/LateWorld.h"
#include "engine/anim/TubeSkin.h"
#include "engine/platform/Loops.h"
#include "tests/support/AllocationCount.h"

namespace {

void SetSkins(GameSession& session, bool on) {
    std::vector<engine::TubeSkin*> skins;
    for (int i = 0; i < session.Scene().RootCount(); ++i)
        session.Scene().Root(i)->GetComponentsInChildren<engine::TubeSkin>(skins, true);
    for (engine::TubeSkin* skin : skins) skin->SetEnabled(on);
}

void RunFrames(benchmark::State& state, bool skins) {
    GameSession& session = LateWorld();
    SetSkins(session, skins);
    const std::size_t before = testalloc::Count();
    long long allocatingFrames = 0;
    for (auto _ : state) {
        const std::size_t at = testalloc::Count();
        session.StepFrame(engine::kFixedStep);
        allocatingFrames += testalloc::Count() != at;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(testalloc::Count() - before),
                                                            benchmark::Counter::kAvgIterations);
    state.counters["allocating_frames"] = benchmark::Counter(static_cast<double>(allocatingFrames),
                                                             benchmark::Counter::kAvgIterations);
}

void BM_WorldFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_WorldFrameWithSkins(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_WorldFrameWithSkins)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
