// An autoplayed headless game in a late world: world 4 with a full hole of 18 tentacles of mixed
// levels, every upgrade well along. Reports simulated seconds per wall-clock second (target: at
// least 300, an hour in 12 s) and the process's peak memory (target: under 64 MB).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <memory>

#include "app/GameSession.h"
#include "app/autoplay/Autoplayer.h"
#include "engine/core/Log.h"
#include "engine/platform/Loops.h"
#include "engine/store/MemoryStore.h"
#include "framework/save/SaveKeys.h"
#include "model/FloorInfo.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"

namespace {

constexpr int kWorld = 4;
constexpr std::array<int, 18> kLevels = {6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1, 1};

std::unique_ptr<engine::KeyValueStore> LateWorldSave() {
    auto store = std::make_unique<engine::MemoryStore>();
    store->SetInt(SaveKeys::CURRENTWORLDID, kWorld);
    store->SetString(SaveKeys::GOLD, "1e15");
    store->SetInt(SaveKeys::CURLEVEL, 8);
    for (int world = 2; world <= kWorld; ++world) store->SetInt(SaveKeys::World(world, SaveKeys::UNLOCK), 1);
    for (const auto& [type, level] : {std::pair{"Add", 18}, {"Merge", 30}, {"Income", 40}, {"Expand", 8}})
        store->SetInt(SaveKeys::Upgrade(kWorld, type, SaveKeys::LEVEL), level);
    for (size_t i = 0; i < kLevels.size(); ++i) {
        const int floor = static_cast<int>(i) + 1;
        store->SetInt(SaveKeys::Floor(kWorld, floor, SaveKeys::UNLOCK), 1);
        store->SetInt(SaveKeys::Floor(kWorld, floor, SaveKeys::LEVEL), kLevels[i]);
    }
    return store;
}

struct LateGame {
    GameSession session;
    Autoplayer player;
    engine::Connection playerFrames;
    LateGame() : session(Setup()) {
        playerFrames = session.AddFrameEndObserver([this] { player.AfterFrame(); });
        for (int frame = 0; frame < 600; ++frame) session.StepFrame(engine::kFixedStep);  // past the loading
    }
    static SessionSetup Setup() {
        SessionSetup setup;
        setup.dataRoot = GAME_SOURCE_DATA_DIR;
        setup.store = LateWorldSave();
        setup.seed = 7;
        return setup;
    }
};

int Tentacles() {
    int count = 0;
    for (const auto& floor : WorldMgr::Instance().GetCurrentWorldInfo()->floorList) count += floor->Level() > 0 ? 1 : 0;
    return count;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_AutoplayLateWorld(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);  // the interstitial pacing talks a lot
    static LateGame game;  // one game session per process
    constexpr int kFramesPerIteration = 60 * 60;  // one simulated minute
    for (auto _ : state)
        for (int frame = 0; frame < kFramesPerIteration; ++frame) game.session.StepFrame(engine::kFixedStep);
    state.counters["simulated_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerIteration * engine::kFixedStep,
                           benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["tentacles"] = Tentacles();
    state.counters["world"] = WorldMgr::Instance().currentWorldID();
    state.counters["taps"] = static_cast<double>(game.player.Taps());
}
BENCHMARK(BM_AutoplayLateWorld)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
