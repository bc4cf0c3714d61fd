// Price of the next purchase (UpgradeItemInfo::GetCost) over the first 10,000 levels of each upgrade
// type: once with the base-price caches empty (every level computed), then with them filled.
// The upgrade table is a small in-memory one so that Expand has a price at every level.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "engine/store/Store.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "refdata/RefUpgrade.h"

namespace {

constexpr int kLevels = 10000;

std::vector<RefUpgrade>& ExpandRows() {
    static std::vector<RefUpgrade> rows = [] {
        std::vector<RefUpgrade> r(kLevels);
        for (int level = 1; level <= kLevels; ++level) {
            r[level - 1].Level = level;
            r[level - 1].SizeUpCost = 1000.0 * level;
        }
        return r;
    }();
    return rows;
}

void PriceAllLevels(benchmark::State& state, bool warm) {
    for (const RefUpgrade& row : ExpandRows()) UpgradeMgr::refUpDic[row.Level] = &row;
    const auto type = static_cast<UpgradeType>(state.range(0));
    engine::Store::Use(nullptr);  // a fresh store: no level left by the run before
    UpgradeInfo info(2);
    // One item per level, levelled up front: SetLevel writes the store, which is no part of the price.
    std::deque<UpgradeItemInfo> items;
    for (int level = 1; level <= kLevels; ++level) items.emplace_back(type, &info);
    for (int level = 1; level <= kLevels; ++level) items[level - 1].SetLevel(level);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            UpgradeMgr::costDic.clear();
            UpgradeMgr::costPowerAddDic.clear();
            state.ResumeTiming();
        }
        for (const UpgradeItemInfo& item : items) benchmark::DoNotOptimize(item.GetCost());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
    state.SetLabel(std::string(UpgradeTypeName(type)));
}

void BM_GetCostFirstPass(benchmark::State& state) { PriceAllLevels(state, false); }
void BM_GetCostCached(benchmark::State& state) { PriceAllLevels(state, true); }

}  // namespace

BENCHMARK(BM_GetCostFirstPass)->DenseRange(0, 3);
BENCHMARK(BM_GetCostCached)->DenseRange(0, 3);

BENCHMARK_MAIN();
