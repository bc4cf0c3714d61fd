// An offscreen frame of the real game late on, at 750 x 1334 on the software rasteriser with two
// threads (LP_NUM_THREADS=2 unless set): eighteen tentacles, the full population after two minutes,
// the main window open. Counters: draw calls and triangles of the frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/Loops.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/store/MemoryStore.h"
#include "framework/bus/Send.h"

namespace {

constexpr int kWidth = 750, kHeight = 1334;

// One game per process (its managers are process-wide), kept across the benchmark's runs.
struct LateGame {
    std::unique_ptr<engine::Offscreen> offscreen = engine::Offscreen::Create(kWidth, kHeight);
    std::unique_ptr<GameSession> session;
    std::unique_ptr<engine::GlesRenderer> renderer;

    LateGame() {
        if (!offscreen) return;
        SessionSetup setup;
        setup.dataRoot = GAME_SOURCE_DATA_DIR;
        setup.store = std::make_unique<engine::MemoryStore>();
        session = std::make_unique<GameSession>(std::move(setup));
        session->StepFrame(engine::kFixedStep);
        for (int i = 0; i < 18; ++i) Send::SendMsg(SendType::FloorUnlock);
        for (int i = 0; i < 120 * 60; ++i) session->StepFrame(engine::kFixedStep);
        renderer = std::make_unique<engine::GlesRenderer>();
        renderer->SetTargetSize(kWidth, kHeight);
        offscreen->Bind();
        session->Driver().SetRenderer(renderer.get());
    }
};

void BM_GameFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    static LateGame game;
    if (!game.renderer) {
        state.SkipWithError("no offscreen context");
        return;
    }
    for (auto _ : state) {
        game.session->StepFrame(engine::kFixedStep);
        glFinish();  // the software rasteriser draws when flushed: count that work too
    }
    state.counters["drawCalls"] = game.renderer->Stats().drawCalls;
    state.counters["triangles"] = game.renderer->Stats().triangles;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);  // what a two-core machine has; before the driver loads
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
