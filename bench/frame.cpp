// StepFrame() of an empty scene: the fixed cost the frame driver adds to every frame (under 5 us); and
// what recording the session adds to a frame (under 1 us, no allocation).
#include <benchmark/benchmark.h>

#include "app/replay/SessionRecorder.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Loops.h"
#include "tests/support/AllocationCount.h"

namespace {

void BM_StepFrameEmptyScene(benchmark::State& state) {
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::FrameDriver driver(scene);
    for (auto _ : state) driver.StepFrame(engine::kFixedStep);
    engine::Scene::SetActive(nullptr);
}
BENCHMARK(BM_StepFrameEmptyScene);

// A frame of the recorder with nothing coming in: its time joins the run of plain frames, and once a
// simulated second the game state's checksum is written. The sink takes the lines and drops them.
void BM_RecordFrame(benchmark::State& state) {
    struct Discard final : replay::RecordingSink {
        void Append(std::string_view) override {}
    };
    replay::SessionRecorder recorder({"bench", 1, 0, {}}, std::make_unique<Discard>());
    const std::size_t before = testalloc::Count();
    for (auto _ : state) {
        engine::Time::BeginFrame(engine::kFixedStep);
        recorder.BeforeFrame(engine::kFixedStep);
        recorder.AfterFrame();
    }
    state.counters["allocations"] = static_cast<double>(testalloc::Count() - before);
}
BENCHMARK(BM_RecordFrame);

}  // namespace

BENCHMARK_MAIN();
