// Start-up load of the five reference tables as shipped (target: well under 1 ms in total).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefFloor.h"
#include "refdata/RefLevel.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "tests/support/TableCaches.h"

namespace {

// Reading the files, parsing and building the records, exactly as Launch does it.
void BM_InitBasic(benchmark::State& state) {
    // Console logging stays off until the loop has ended, so that printing log lines is not timed
    // or mixed into the report; the last line turns it back on.
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    for (auto _ : state) {
        // Each pass starts from emptied caches, so the load cannot lean on records left by the
        // pass before. The clearing sits inside the timed loop and counts towards the result.
        ClearCaches();
        RefDataMgr::Instance().InitBasic();
        benchmark::DoNotOptimize(RefWorld::cacheMap.size());
    }
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_InitBasic)->Unit(benchmark::kMicrosecond);

// Parsing and record building alone, from text already in memory.
void BM_ParseAndBuild(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::SetRoot(GAME_SOURCE_DATA_DIR);
    std::vector<std::string> texts;
    // The order of the names fixes the indices used below: texts[0] is units and texts[4] is
    // upgrade. A table that cannot be read becomes an empty text, so the others keep their
    // indices.
    for (const char* name : {"units", "world", "floor", "level", "upgrade"})
        texts.push_back(engine::Resources::ReadText(std::string("refdata/") + name).value_or(""));
    for (auto _ : state) {
        ClearCaches();
        D2TableMgr::LoadByTable<RefUnits>(RefUnits::cacheMap, D2TableMgr::LoadTableByText("units", texts[0]));
        D2TableMgr::LoadByTable<RefWorld>(RefWorld::cacheMap, D2TableMgr::LoadTableByText("world", texts[1]));
        D2TableMgr::LoadByTable<RefFloor>(RefFloor::cacheMap, D2TableMgr::LoadTableByText("floor", texts[2]));
        D2TableMgr::LoadByTable<RefLevel>(RefLevel::cacheMap, D2TableMgr::LoadTableByText("level", texts[3]));
        D2TableMgr::LoadByTable<RefUpgrade>(RefUpgrade::cacheMap,
                                            D2TableMgr::LoadTableByText("upgrade", texts[4]));
        // Using a result of the build keeps the compiler from treating that result as unused.
        benchmark::DoNotOptimize(RefUpgrade::cacheMap.size());
    }
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
