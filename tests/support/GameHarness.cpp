/*
 * Builds the session from the source data and drives it frame by frame, with taps entering as
 * pointer input. Tap resolves the layout, finds the node's screen rect, queues the press at its
 * centre and runs one frame so that the game reacts before it returns.
 */
#include "tests/support/GameHarness.h"

#include "engine/platform/Loops.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiLayout.h"
#include "ui/window/UiQuery.h"

namespace {

SessionSetup TestSetup(std::uint32_t seed, std::unique_ptr<engine::KeyValueStore> store) {
    SessionSetup setup;
    setup.dataRoot = GAME_SOURCE_DATA_DIR;
    // A null store means the test brought none, so it starts with an empty one in memory.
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

bool GameHarness::Tap(std::string_view path) {
    // Has to come before ScreenRect, which would otherwise work from a layout that is out of date.
    engine::UiLayout::ResolveAll();
    const engine::Node* node = UiQuery::Find(path);
    const std::optional<engine::Rect> rect = node ? UiQuery::ScreenRect(*node) : std::nullopt;
    if (!rect) {
        engine::Log::Warning("Tap: {0} {1}", path, node ? "is not shown" : "not found");
        return false;
    }
    engine::PointerInput::Tap(rect->Center());
    Step();
    return true;
}
