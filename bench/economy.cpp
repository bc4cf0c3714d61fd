// One catch credited: the Gold setter with its store write and its GoldChange dispatch to three
// handlers standing in for the top bar, the upgrade panel and the map. Once on the in-memory store and
// once on a save file (SQLite), committed once per 60 catches as the frame driver would.
#include <benchmark/benchmark.h>

#include "engine/store/Store.h"
#include "framework/bus/Send.h"
#include "model/CurrencyMgr.h"
#include "tests/support/TempDir.h"

namespace {

// What the three windows do with the balance: read it and compare it with a price.
struct GoldReader {
    double price = 0;
    int affordable = 0;
    void OnGoldChange(const Args& args) { affordable += std::get<double>(args[0]) >= price; }
};

void CreditCatches(benchmark::State& state) {
    GoldReader topBar{0}, panel{150}, map{1e5};
    Send::Connections readers;
    for (GoldReader* reader : {&topBar, &panel, &map})
        readers.Add(Send::RegisterMsg<&GoldReader::OnGoldChange>(SendType::GoldChange, reader));
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.SetGold(0);
    int catches = 0;
    for (auto _ : state) {
        currency.SetGold(currency.Gold() + 20.0 * 2);
        if (++catches % 60 == 0) engine::Store::EndFrame();
    }
    benchmark::DoNotOptimize(panel.affordable);
}

void BM_CreditCatchMemoryStore(benchmark::State& state) {
    engine::Store::Use(nullptr);
    CreditCatches(state);
}
BENCHMARK(BM_CreditCatchMemoryStore);

void BM_CreditCatchSaveFile(benchmark::State& state) {
    const TempDir folder;
    engine::Store::Use(engine::Store::OpenFile(folder / "save.db"));
    CreditCatches(state);
    engine::Store::Use(nullptr);
}
BENCHMARK(BM_CreditCatchSaveFile);

}  // namespace

BENCHMARK_MAIN();
