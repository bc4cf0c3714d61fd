// One message to ten handlers on the game's bus, against a libsigc++ signal emitting to ten slots.
// The bus must stay under 150 ns per message; the ratio is the "bus/sigc" counter of the bus run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <sigc++/sigc++.h>

#include "framework/bus/Send.h"

namespace {

constexpr int kHandlers = 10;

struct Counter {
    long long calls = 0;
    void OnMsg(const Args&) { ++calls; }
    void OnSignal(double) { ++calls; }
};

template <class F>
double SecondsFor(long long iterations, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < iterations; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SigcEmitTenSlots(benchmark::State& state) {
    std::array<Counter, kHandlers> counters;
    sigc::signal<void(double)> signal;
    for (auto& c : counters) signal.connect(sigc::mem_fun(c, &Counter::OnSignal));
    for (auto _ : state) signal.emit(1.0);
    benchmark::DoNotOptimize(counters[0].calls);
}
BENCHMARK(BM_SigcEmitTenSlots);

void BM_SendMsgTenHandlers(benchmark::State& state) {
    std::array<Counter, kHandlers> counters;
    Send::Connections handlers;
    for (auto& c : counters) handlers.Add(Send::RegisterMsg<&Counter::OnMsg>(SendType::GoldChange, &c));
    sigc::signal<void(double)> signal;
    for (auto& c : counters) signal.connect(sigc::mem_fun(c, &Counter::OnSignal));
    const Args args{Arg{1.0}};

    for (auto _ : state) Send::SendMsg(SendType::GoldChange, args);

    // The same number of messages through both, back to back, for the ratio.
    const long long n = state.iterations();
    const double bus = SecondsFor(n, [&] { Send::SendMsg(SendType::GoldChange, args); });
    const double sigc = SecondsFor(n, [&] { signal.emit(1.0); });
    state.counters["bus/sigc"] = bus / sigc;
    benchmark::DoNotOptimize(counters[0].calls);
}
BENCHMARK(BM_SendMsgTenHandlers);

}  // namespace

BENCHMARK_MAIN();
