// The publisher's bundle as the game sees it: the settings record of the build ("SDKBundle/Settings"),
// custom analytics events whose id is the event name and its arguments joined by ':' (HoleUpgrade:2:3),
// and the platform pieces behind the ads (the ad network and the analytics sink), which Start installs
// before the consent step runs. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ads/vexa/LocalAdNetwork.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "framework/bus/Args.h"

class SDKBundle {
public:
    static constexpr int maxEventCount = 4;
    static constexpr const char* kSettingsPath = "SDKBundle/Settings";

    struct Settings {
        bool enableOpenIntervalTime = true;
        float firstOpenInterstitialIntervalTime = 30;  // seconds
        float OpenInterstitialIntervalTime = 20;
        float interstitialIntervalTime = 40;
        std::string rewardedAdUnitId = "local-rewarded";
        std::string interstitialAdUnitId = "local-interstitial";
        Vexa::LocalNetworkSettings localNetwork;
    };

    // Loaded on first use; a missing or damaged record (or field) is logged and its defaults stand.
    static const Settings& GetSettings();
    static Settings ReadSettings();              // reads the record now, without keeping it
    static void UseSettings(Settings settings);  // replaces the loaded record (tests, other builds)
    static bool IsEnableOpenIntervalTime() { return GetSettings().enableOpenIntervalTime; }
    static float GetFirstOpenInterIntervalTime() { return GetSettings().firstOpenInterstitialIntervalTime; }
    static float GetOpenInterIntervalTime() { return GetSettings().OpenInterstitialIntervalTime; }
    static float GetInterIntervalTime() { return GetSettings().interstitialIntervalTime; }

    static void TrackCustomEvent(const std::string& eventName, const Args& args);
    static std::string EventId(const std::string& eventName, const Args& args);

    // The bundle's start, independent of the game's: installs the local ad network (ads lasting
    // `adSeconds`) and the analytics log (appending to `analyticsFile`; empty: memory only), then
    // runs the consent step, which starts the ad manager.
    struct StartOptions {
        float adSeconds = 0;
        std::filesystem::path analyticsFile;
    };
    static void Start(const StartOptions& options);

    // Until Start: a local network that never loads and an analytics log in memory.
    static engine::AdNetwork& Network();
    static engine::Analytics& Analytics();
    static void UseNetwork(std::unique_ptr<engine::AdNetwork> network);  // nullptr: the idle default
    static void UseAnalytics(std::unique_ptr<engine::Analytics> analytics);
};
