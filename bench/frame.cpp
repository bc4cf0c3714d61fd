// StepFrame() of an empty scene: the fixed cost the frame driver adds to every frame (under 5 us).
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Loops.h"

namespace {

void BM_StepFrameEmptyScene(benchmark::State& state) {
    engine::Scene scene;
    engine::Scene::SetActive(&scene);
    engine::FrameDriver driver(scene);
    for (auto _ : state) driver.StepFrame(engine::kFixedStep);
    engine::Scene::SetActive(nullptr);
}
BENCHMARK(BM_StepFrameEmptyScene);

}  // namespace

BENCHMARK_MAIN();
