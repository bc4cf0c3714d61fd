// A change of gold as the open windows see it: the four upgrade items re-evaluate their colour, ad
// offer, press mode and guide finger, and the six world entries of the map their buy buttons. Once
// through the windows' handlers alone, once through the whole GoldChange dispatch (the gold setter,
// its store write and the top bar's text included). "allocs" per change is reported.
#include <benchmark/benchmark.h>


#include "app/GameSession.h"
#include "engine/platform/Loops.h"
#include "engine/store/MemoryStore.h"
#include "model/CurrencyMgr.h"
#include "tests/support/AllocationCount.h"
#include "ui/window/WindowMgr.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MapWindow.h"

namespace {


// One game for every run: a new game on the main screen, one Add bought, the map open over it.
struct Game {
    Game() : session(Setup()) {
        Run(2.0);
        MainWindow::Instance()->upgradePanel->Item(UpgradeType::Add)->OnUpgradeClick();
        Run(2.0);
        WindowMgr::Instance().CloseWindow("NewTentacleWindow");
        WindowMgr::Instance().OpenWindow<MapWindow>();
        Run(1.0);
    }
    static SessionSetup Setup() {
        SessionSetup setup;
        setup.dataRoot = GAME_SOURCE_DATA_DIR;
        setup.store = std::make_unique<engine::MemoryStore>();
        return setup;
    }
    void Run(double seconds) {
        engine::RunHeadless([this](float step) { session.StepFrame(step); }, seconds);
    }
    GameSession session;
};

Game& TheGame() {
    static Game* game = new Game();  // lives with the process, like its windows
    return *game;
}

// Balances on both sides of the Add price (5) and of world 2's (100K), so colours really switch.
constexpr double kBalances[] = {0, 50, 3, 2e5, 7, 1e5 - 1, 1e15 / 3, 1e15 / 3 + 12345.678};

void BM_WindowsReevaluateGold(benchmark::State& state) {
    TheGame();
    UpgradePanel& panel = *MainWindow::Instance()->upgradePanel;
    auto& worlds = MapWindow::Instance()->worldList;
    CurrencyMgr& currency = CurrencyMgr::Instance();
    std::size_t i = 0;
    const std::size_t before = testalloc::Count();
    for (auto _ : state) {
        state.PauseTiming();
        currency.SetGold(kBalances[i++ % std::size(kBalances)]);
        state.ResumeTiming();
        panel.OnGoldChange(NoArgs());
        for (auto& entry : worlds) entry->OnGoldChange(NoArgs());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testalloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowsReevaluateGold);

void BM_GoldChangeDispatch(benchmark::State& state) {
    TheGame();
    CurrencyMgr& currency = CurrencyMgr::Instance();
    std::size_t i = 0;
    const std::size_t before = testalloc::Count();
    for (auto _ : state) currency.SetGold(kBalances[i++ % std::size(kBalances)]);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(testalloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GoldChangeDispatch);

}  // namespace

BENCHMARK_MAIN();
