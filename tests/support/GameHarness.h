// Boots the whole game headless for a test: a fixed seed, an in-memory store (or one the test
// hands in, to play a restart), the source data, a fixed frame step, and a capture of the log.
// One boot per process: ctest runs every test in its own process, so no state leaks between tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/GameSession.h"
#include "engine/core/Log.h"

class GameHarness {
public:
    explicit GameHarness(std::uint32_t seed = 1, std::unique_ptr<engine::KeyValueStore> store = nullptr);

    // Frames of engine::kFixedStep; the first one runs the start-up (Launch's start step).
    void Step(int frames = 1);
    void RunSeconds(double seconds);

    // Taps the UI node at `path` ("Win_MainWindow/Root/UpgradePanel/Add/btnUpgrade") through the real
    // hit test: a press and a release at the centre of its screen rect, then one frame. False (with a
    // warning "Tap: <path> not found" / "is not shown") when there is nothing to tap; otherwise whatever
    // the hit test meets at that point gets the tap. Use as ASSERT_TRUE(game.Tap("...")).
    bool Tap(std::string_view path);

    engine::Scene& Scene() { return session_.Scene(); }
    GameSession& Session() { return session_; }
    const engine::LogCapture& Log() const { return log_; }

private:
    engine::LogCapture log_;  // first, so the boot's own lines are captured
    GameSession session_;
};
