// One running game: the scene with the start-up component, the frame driver, the store and the data
// it was booted with. The program and the test harness both boot through here, so tests run the
// start-up players run. One session per process: the game's managers are process-wide singletons.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/FrameDriver.h"
#include "engine/store/KeyValueStore.h"

struct SessionSetup {
    std::filesystem::path dataRoot;
    std::unique_ptr<engine::KeyValueStore> store;
    std::uint32_t seed = 1;
};

class GameSession {
public:
    explicit GameSession(SessionSetup setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    void StepFrame(float unscaledSeconds) { driver_.StepFrame(unscaledSeconds); }
    engine::Scene& Scene() { return scene_; }
    engine::FrameDriver& Driver() { return driver_; }

    // A JSON snapshot of the game: the frame clock, the screen state and the model.
    nlohmann::json Report() const;

private:
    engine::Scene scene_;
    engine::FrameDriver driver_{scene_};
};
