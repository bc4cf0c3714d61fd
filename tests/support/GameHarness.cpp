#include "tests/support/GameHarness.h"

#include "engine/platform/Loops.h"
#include "engine/store/MemoryStore.h"

namespace {

SessionSetup TestSetup(std::uint32_t seed, std::unique_ptr<engine::KeyValueStore> store) {
    SessionSetup setup;
    setup.dataRoot = GAME_SOURCE_DATA_DIR;
    setup.store = store ? std::move(store) : std::make_unique<engine::MemoryStore>();
    setup.seed = seed;
    return setup;
}

}  // namespace

GameHarness::GameHarness(std::uint32_t seed, std::unique_ptr<engine::KeyValueStore> store)
    : session_(TestSetup(seed, std::move(store))) {}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) session_.StepFrame(engine::kFixedStep);
}

void GameHarness::RunSeconds(double seconds) {
    engine::RunHeadless([this](float step) { session_.StepFrame(step); }, seconds);
}
