// The ad bundle alone on a scene of its own: settings of the test's choosing, the local network, an
// analytics log in memory and the frame driver, started by the consent step as the game starts it.
// Several bundles may live one after another in a test (a second launch on the same store).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/SDKBundle.h"
#include "ads/vexa/AdConsent.h"
#include "ads/vexa/AdManager.h"
#include "ads/vexa/AnalyticsLog.h"
#include "ads/vexa/LocalAdNetwork.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Loops.h"
#include "engine/store/Store.h"

// A new launch on an empty save.
inline void FreshStore() { engine::Store::Use(nullptr); }

// Settings where everything is at once: ads load in a frame and last no time.
inline SDKBundle::Settings QuickSettings() {
    SDKBundle::Settings settings;
    settings.enableOpenIntervalTime = false;
    settings.interstitialIntervalTime = 40;
    settings.localNetwork.loadSeconds = 0;
    settings.localNetwork.adSeconds = 0;
    return settings;
}

class AdBundle {
public:
    explicit AdBundle(const SDKBundle::Settings& settings) {
        engine::Scene::SetActive(&scene_);
        SDKBundle::UseSettings(settings);
        auto network = std::make_unique<Vexa::LocalAdNetwork>(settings.localNetwork);
        network_ = network.get();
        SDKBundle::UseNetwork(std::move(network));
        auto analytics = std::make_unique<Vexa::AnalyticsLog>();
        analytics_ = analytics.get();
        SDKBundle::UseAnalytics(std::move(analytics));
        Vexa::AdConsent::Run();
    }
    ~AdBundle() {
        SDKBundle::UseNetwork(nullptr);
        SDKBundle::UseAnalytics(nullptr);
    }

    Vexa::AdManager& Manager() { return Vexa::AdManager::Instance(); }
    Vexa::LocalAdNetwork& Network() { return *network_; }
    Vexa::AnalyticsLog& Analytics() { return *analytics_; }
    double Elapsed() const { return elapsed_; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            driver_.StepFrame(engine::kFixedStep);
            elapsed_ += engine::kFixedStep;
        }
    }
    // Frames until `seconds` have passed since the bundle started.
    void RunUntil(double seconds) {
        while (elapsed_ + engine::kFixedStep / 2 < seconds) Step();
    }

    std::vector<std::string> Events(std::string_view kind = Vexa::AnalyticsLog::kAnalyticsKind) const {
        std::vector<std::string> events;
        for (const Vexa::AnalyticsRecord& r : analytics_->Records())
            if (r.kind == kind) events.push_back(r.event);
        return events;
    }

private:
    engine::Scene scene_;  // before the driver, which holds it
    engine::FrameDriver driver_{scene_};
    Vexa::LocalAdNetwork* network_ = nullptr;
    Vexa::AnalyticsLog* analytics_ = nullptr;
    double elapsed_ = 0;
};

// Records the tips the facade shows.
class TipRecorder final : public MsgTipWindowPort {
public:
    TipRecorder() { AdManager::UseMsgTipWindow(this); }
    ~TipRecorder() { AdManager::UseMsgTipWindow(nullptr); }
    void ShowTip(std::string_view titleStr) override { tips.emplace_back(titleStr); }
    std::vector<std::string> tips;
};
