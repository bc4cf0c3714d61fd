// Setting values through LocalSave on the SQLite save, with the end-of-frame commit. The headline is
// "Gold" set every frame: under 2 us per set on average, wall time, the journal's folds into SQLite
// (and their syncs) included. Runs of 10 and 100 sets per frame over as many keys follow (a key set
// twice in a frame is one journal entry, so distinct keys are the honest load). The "txn/frame" counter
// is how many times slower the same frames are as one SQLite transaction each, with the save's
// settings; it is measured over a capped number of frames, apart from the timed loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "framework/save/LocalSave.h"
#include "framework/tools/NumberText.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kComparedFrames = 300;

// Balances as the game writes them, made up front so the loop measures the store alone.
std::array<std::string, 64> GoldTexts() {
    std::array<std::string, 64> texts;
    double gold = 1234.5;
    for (auto& text : texts) text = FormatGeneral(gold *= 1.7, 15);
    return texts;
}

// "Gold", then keys shaped like the game's slot keys.
std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys{"Gold"};
    for (int i = 1; i < count; ++i) keys.push_back("World_1_Floor" + std::to_string(i) + "_Level");
    return keys;
}

// A plain connection with the save's settings (WAL, exclusive, no sync per commit), each frame one
// transaction: what the store would cost without its frame journal.
class TransactionPerFrame {
public:
    explicit TransactionPerFrame(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET "
                           "value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~TransactionPerFrame() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    void Frame(const std::vector<std::string>& keys, const std::string& text) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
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

void SetsPerFrame(benchmark::State& state, int setsPerFrame) {
    const TempDir dir;
    const auto texts = GoldTexts();
    const auto keys = Keys(setsPerFrame);
    engine::Store::Use(engine::SqliteStore::Open(dir / "save.db"));
    std::size_t next = 0;
    const auto frame = [&] {
        const std::string& text = texts[next++ % texts.size()];
        for (const std::string& key : keys) LocalSave::SetString(key, text);
        engine::Store::EndFrame();
    };

    for (auto _ : state) frame();

    state.counters["per set"] = benchmark::Counter(static_cast<double>(state.iterations() * setsPerFrame),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const long long compared = std::min<long long>(state.iterations(), kComparedFrames);
    const double journalled = SecondsFor(compared, frame);
    TransactionPerFrame sqlite(dir / "transactions.db");
    const double transactions = SecondsFor(compared, [&] { sqlite.Frame(keys, texts[next++ % texts.size()]); });
    state.counters["txn/frame"] = transactions / journalled;
    engine::Store::Use(nullptr);
}

// Enough frames to take in dozens of folds, so their syncs weigh in as they do in play.
void BM_GoldSetEveryFrame(benchmark::State& state) { SetsPerFrame(state, 1); }
BENCHMARK(BM_GoldSetEveryFrame)->UseRealTime()->MinTime(2.0);

void BM_SetsPerFrame(benchmark::State& state) { SetsPerFrame(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_SetsPerFrame)->UseRealTime()->Arg(10)->Arg(100);

// One SQLite autocommit per set, the naive store, for scale.
void BM_GoldSetAutocommit(benchmark::State& state) {
    const TempDir dir;
    const auto texts = GoldTexts();
    const std::vector<std::string> gold{"Gold"};
    TransactionPerFrame sqlite(dir / "autocommit.db");
    std::size_t next = 0;
    for (auto _ : state) sqlite.Frame(gold, texts[next++ % texts.size()]);
}
BENCHMARK(BM_GoldSetAutocommit);

}  // namespace

BENCHMARK_MAIN();
