// An offscreen frame of the real game late on, at 750 x 1334 on the software rasteriser with two
// threads (LP_NUM_THREADS=2 unless set): eighteen tentacles, the full population after two minutes,
// the main window open; in world 1 and in the heaviest world, the night city (world 5, over a
// thousand roadside parts). Counters: draw calls and triangles of the frame.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/platform/Loops.h"
#include "engine/platform/Offscreen.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/store/MemoryStore.h"
#include "framework/bus/Send.h"
#include "framework/save/SaveKeys.h"

namespace {

constexpr int kWidth = 750, kHeight = 1334;
constexpr int kHeaviestWorld = 5;

// A save that stands in `world` with every world before it open.
std::unique_ptr<engine::MemoryStore> SaveIn(int world) {
    auto store = std::make_unique<engine::MemoryStore>();
    if (world == 1) return store;
    store->SetInt(SaveKeys::CURRENTWORLDID, world);
    store->SetInt(SaveKeys::AD_IS_FIRST_OPEN, 0);
    store->SetString(SaveKeys::GOLD, "2.5E+20");
    for (int w = 1; w <= world; ++w) store->SetInt(SaveKeys::World(w, SaveKeys::UNLOCK), 1);
    return store;
}

// One game per process (its managers are process-wide), kept across the benchmark's runs.
struct LateGame {
    std::unique_ptr<engine::Offscreen> offscreen = engine::Offscreen::Create(kWidth, kHeight);
    std::unique_ptr<GameSession> session;
    std::unique_ptr<engine::GlesRenderer> renderer;

    explicit LateGame(int world) {
        if (!offscreen) return;
        SessionSetup setup;
        setup.dataRoot = GAME_SOURCE_DATA_DIR;
        setup.store = SaveIn(world);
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
    static LateGame game(static_cast<int>(state.range(0)));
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

}  // namespace

// Each world in a process of its own (a child), one after the other.
int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);  // what a two-core machine has; before the driver loads
    int failed = 0;
    for (const int world : {1, kHeaviestWorld}) {
        const pid_t child = fork();
        if (child == 0) {
            benchmark::RegisterBenchmark("BM_GameFrame/world", BM_GameFrame)->Arg(world)->Unit(benchmark::kMillisecond);
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            std::exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
    }
    return failed;
}
