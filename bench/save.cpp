// Setting "Gold" through LocalSave on the SQLite save, with the end-of-frame commit, against one SQLite
// autocommit per set. The headline is one set every frame: under 2 us per set on average, wall time,
// the journal's folds into SQLite (and their syncs) included. Runs of 10 and 100 sets per frame follow;
// the "autocommit/frame" counter is how many times slower the same sets are when each is its own commit.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "framework/save/LocalSave.h"
#include "framework/tools/NumberText.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Balances as the game writes them, made up front so the loop measures the store alone.
std::array<std::string, 64> GoldTexts() {
    std::array<std::string, 64> texts;
    double gold = 1234.5;
    for (auto& text : texts) text = FormatGeneral(gold *= 1.7, 15);
    return texts;
}

// A plain autocommit connection with the save's own settings, so the ratio shows the batching alone.
class AutocommitTable {
public:
    explicit AutocommitTable(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv(key, value) VALUES('Gold', ?1) ON CONFLICT(key) DO UPDATE SET "
                           "value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~AutocommitTable() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    void Set(const std::string& text) {
        sqlite3_bind_text(upsert_, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

template <class F>
double SecondsFor(long long iterations, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < iterations; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void GoldSetsPerFrame(benchmark::State& state, int setsPerFrame) {
    const TempDir dir;
    const auto texts = GoldTexts();
    engine::Store::Use(engine::SqliteStore::Open(dir / "save.db"));
    std::size_t next = 0;
    const auto frame = [&] {
        for (int i = 0; i < setsPerFrame; ++i) LocalSave::SetString("Gold", texts[next++ % texts.size()]);
        engine::Store::EndFrame();
    };

    for (auto _ : state) frame();

    const long long sets = state.iterations() * setsPerFrame;
    state.counters["per set"] = benchmark::Counter(static_cast<double>(sets),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The same sets back to back, each its own commit, for the ratio.
    AutocommitTable autocommit(dir / "autocommit.db");
    const double framed = SecondsFor(state.iterations(), frame);
    const double single = SecondsFor(sets, [&] { autocommit.Set(texts[next++ % texts.size()]); });
    state.counters["autocommit/frame"] = single / framed;
    engine::Store::Use(nullptr);
}

// Enough frames to take in dozens of folds, so their syncs weigh in as they do in play.
void BM_GoldSetEveryFrame(benchmark::State& state) { GoldSetsPerFrame(state, 1); }
BENCHMARK(BM_GoldSetEveryFrame)->UseRealTime()->MinTime(2.0);

void BM_GoldSetsPerFrame(benchmark::State& state) { GoldSetsPerFrame(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_GoldSetsPerFrame)->UseRealTime()->Arg(10)->Arg(100);

void BM_GoldSetAutocommit(benchmark::State& state) {
    const TempDir dir;
    const auto texts = GoldTexts();
    AutocommitTable autocommit(dir / "autocommit.db");
    std::size_t next = 0;
    for (auto _ : state) autocommit.Set(texts[next++ % texts.size()]);
}
BENCHMARK(BM_GoldSetAutocommit);

}  // namespace

BENCHMARK_MAIN();
