#include "app/GameSession.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ads/SDKBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "framework/startup/ComponentTypes.h"
#include "framework/startup/Launch.h"
#include "model/ModelReport.h"
#include "scene/SceneReport.h"
#include "ui/window/GameStateMgr.h"
#include "ui/window/UIRootTwoD.h"
#include "ui/window/UiQuery.h"

namespace {
bool booted = false;
}

GameSession::GameSession(SessionSetup setup) {
    if (booted) {  // a second one would share, and start again, the first one's managers
        engine::Log::Error("A second game session in one process is refused: the game's managers are process-wide");
#if __cpp_exceptions
        throw std::logic_error("one game session per process");
#else
        std::abort();  // the browser's build has no exceptions; a second session there is a fault of ours
#endif
    }
    booted = true;
    engine::Random::Seed(setup.seed);
    engine::Resources::SetRoot(setup.dataRoot);
    RegisterComponentTypes();
    engine::Store::Use(std::move(setup.store));
    engine::Scene::SetActive(&scene_);
    launch_ = scene_.CreateNode("Launch")->AddComponent<Launch>();  // the first root: its update runs first
    UIRootTwoD::Create(scene_);                          // before Launch starts and opens a window
    // The publisher's bundle starts on its own, beside the game's start-up.
    analyticsFile_ = setup.analyticsFile;
    SDKBundle::Start({setup.adSeconds, setup.analyticsFile, std::move(setup.adNetwork), setup.platformConsent});
}

void GameSession::StepFrame(float unscaledSeconds) {
    frameStart_(unscaledSeconds);
    driver_.StepFrame(unscaledSeconds);
    SDKBundle::Analytics().Flush();
    frameEnd_();
}

bool GameSession::Close() {
    if (closed_) return true;
    closed_ = true;
    SDKBundle::UseNetwork(nullptr);  // its card leaves with the scene
    SDKBundle::UseAnalytics(nullptr);
    return engine::Store::Close();
}

GameSession::~GameSession() {
    Close();
    engine::Scene::SetActive(nullptr);
}

nlohmann::json GameSession::Report() {
    if (!launch_->isInit) launch_->InitClient();
    nlohmann::json report = ReportModel();
    report["frames"] = engine::Time::frameCount;
    report["seconds"] = engine::Time::time;
    report["state"] = GameStateName(GameStateMgr::Instance().curState);
    report["stats"] = ReportScene(scene_);
    if (renderStats_) report["render"] = {{"drawCalls", renderStats_->drawCalls}, {"triangles", renderStats_->triangles}};
    report["windows"] = UiQuery::ReportOpenWindows();
    report["analyticsFile"] = analyticsFile_.empty() ? nlohmann::json() : nlohmann::json(analyticsFile_.string());
    return report;
}
