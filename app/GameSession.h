// One running game: the scene with the start-up component, the frame driver, the store and the data
// it was booted with. The program and the test harness both boot through here, so tests run the
// start-up players run. One session per process: the game's managers are process-wide singletons.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/platform/FrameDriver.h"
#include "engine/render/RenderList.h"
#include "engine/services/AdNetwork.h"
#include "engine/store/KeyValueStore.h"

struct SessionSetup {
    std::filesystem::path dataRoot;
    std::unique_ptr<engine::KeyValueStore> store;
    std::uint32_t seed = 1;
    float adSeconds = 0;                  // length of an advertisement, game seconds
    std::filesystem::path analyticsFile;  // where analytics events are appended; empty: memory only
    std::function<std::unique_ptr<engine::AdNetwork>()> adNetwork;  // empty: the local network
    bool platformConsent = false;  // the platform's consent platform answers (Vexa::AdConsent::Record)
};

class GameSession {
public:
    explicit GameSession(SessionSetup setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame; the analytics events of the frame are flushed with the save, then the frame-end
    // observers run (the autoplayer, the run's recorder) on the layout the next frame's taps will hit.
    void StepFrame(float unscaledSeconds);
    // Called first in every frame with its time, while the frame's input still waits in its queue.
    // Each observer runs until the connection it is given ends (engine/core/Signal.h).
    engine::Connection AddFrameStartObserver(std::function<void(float unscaledSeconds)> observer) {
        return frameStart_.Connect(std::move(observer));
    }
    engine::Connection AddFrameEndObserver(std::function<void()> observer) { return frameEnd_.Connect(std::move(observer)); }
    engine::Scene& Scene() { return scene_; }
    engine::FrameDriver& Driver() { return driver_; }
    // What the last drawn frame cost; the report shows it as "render" once a frame was drawn.
    void NoteRenderStats(const engine::FrameStats& stats) { renderStats_ = stats; }

    // A JSON snapshot of the game: the frame clock, the screen state and the model. Before the first
    // frame it starts the model first (the start-up of the first frame then finds it started), so
    // the report shows what the save holds.
    nlohmann::json Report();

    // Ends the session's use of the ads, the analytics and the save, while the log still runs: the
    // save's last fold may have something to say. False when the save could not keep all of the run
    // (logged, with where it was kept instead). The destructor closes whatever this did not.
    bool Close();

private:
    engine::Scene scene_;
    class Launch* launch_ = nullptr;
    engine::FrameDriver driver_{scene_};
    std::optional<engine::FrameStats> renderStats_;
    std::filesystem::path analyticsFile_;
    engine::Signal<float> frameStart_;
    engine::Signal<> frameEnd_;
    bool closed_ = false;
};
