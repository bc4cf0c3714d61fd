// Opening and closing a window after its first opening: a masked, animated window with an empty-area
// close button, stepped through its open and close animations (40 frames of an otherwise empty scene).
// "allocs" per cycle must read 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Loops.h"
#include "framework/startup/ComponentTypes.h"
#include "tests/support/AllocationCount.h"
#include "ui/window/BaseWindowWrapper.h"
#include "ui/window/UIRootTwoD.h"

namespace {


class BenchWindow : public BaseWindowWrapper<BenchWindow> {
public:
    static constexpr const char* kWindowName = "BenchWindow";
};

// The game's UI root and prefabs, and one window asset, in a scratch data root.
std::filesystem::path MakeDataRoot() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "bench-windows-data";
    const std::filesystem::path source = GAME_SOURCE_DATA_DIR;
    std::filesystem::create_directories(root / "ui/Prefab");
    for (const char* file : {"ui/UIRoot.json", "ui/Prefab/WindowMask.json", "ui/Prefab/WindowClose.json"})
        std::filesystem::copy_file(source / file, root / file, std::filesystem::copy_options::overwrite_existing);
    std::ofstream(root / "ui/Win_BenchWindow.json") << R"({ "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "WindowInfo", "mask": true, "closeOnEmpty": true, "windowType": "Modal",
          "openAnimType": "ScaleAndAlpha", "closeAnimType": "Scale", "animTime": 0.3 },
        { "type": "BenchWindow" } ],
      "children": [ { "name": "Root", "components": [
        { "type": "RectTransform", "sizeDelta": [500, 400] }, { "type": "Image" } ] } ] })";
    return root;
}

// One UI for every run of the benchmark: the window manager keeps its windows for the process.
struct Ui {
    Ui() : root(MakeDataRoot()) {
        engine::Resources::SetRoot(root);
        RegisterComponentTypes();
        engine::ComponentRegistry::Instance().Register<BenchWindow>("BenchWindow");
        engine::Scene::SetActive(&scene);
        UIRootTwoD::Create(scene);
        Cycle();  // the first opening creates the window, its mask and its close button
        std::filesystem::remove_all(root);  // every template is cached by now
    }
    void Cycle() {
        WindowMgr::Instance().OpenWindow<BenchWindow>();
        for (int i = 0; i < 20; ++i) driver.StepFrame(engine::kFixedStep);
        WindowMgr::Instance().CloseWindow<BenchWindow>();
        for (int i = 0; i < 20; ++i) driver.StepFrame(engine::kFixedStep);
    }
    std::filesystem::path root;
    engine::Scene scene;
    engine::FrameDriver driver{scene};
};

void BM_OpenAndCloseWindow(benchmark::State& state) {
    static Ui* ui = new Ui();  // lives with the process, like the windows it holds
    const std::size_t before = testalloc::Count();
    for (auto _ : state) ui->Cycle();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testalloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAndCloseWindow);

}  // namespace

BENCHMARK_MAIN();
