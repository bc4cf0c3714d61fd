// The publisher's bundle as the game sees it: the settings record of the build ("SDKBundle/Settings"),
// custom analytics events whose id is the event name and its arguments joined by ':' (HoleUpgrade:2:3),
// and the platform pieces behind the ads (the ad network and the analytics sink), which Start installs
// before the consent step runs. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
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
    static constexpr const char* kPublisherPath = "SDKBundle/Publisher";

    // Who earns from and learns from the browser build: empty ids keep our own stand-ins (the local
    // ad card, the console). The addresses are those of the scripts the page loads for them.
    struct Publisher {
        std::string adClientId;      // the ad placement API's client; empty: the local network
        bool testAds = false;        // the ad script shows test advertisements only
        std::string measurementId;   // the analytics tag's; empty: no analytics tag
        std::string pixelId;         // the social network's pixel; empty: no pixel
        std::string adScript, consentScript, analyticsScript, pixelScript;  // addresses (http or https)
        float consentWaitSeconds = 4;  // then the player counts as not consenting

        bool PlacementAds() const { return !adClientId.empty(); }
        bool AsksConsent() const { return PlacementAds() || !measurementId.empty() || !pixelId.empty(); }
    };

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
    // "SDKBundle/Publisher", read now; missing: none (the stand-ins), damaged fields logged and left empty.
    static Publisher ReadPublisher();
    static bool IsEnableOpenIntervalTime() { return GetSettings().enableOpenIntervalTime; }
    static float GetFirstOpenInterIntervalTime() { return GetSettings().firstOpenInterstitialIntervalTime; }
    static float GetOpenInterIntervalTime() { return GetSettings().OpenInterstitialIntervalTime; }
    static float GetInterIntervalTime() { return GetSettings().interstitialIntervalTime; }

    static void TrackCustomEvent(const std::string& eventName, const Args& args);
    static std::string EventId(const std::string& eventName, const Args& args);

    // The bundle's start, independent of the game's: installs the local ad network (ads lasting
    // `adSeconds`) and the analytics log (appending to `analyticsFile`; empty: memory only), then
    // runs the consent step, which starts the ad manager.
    // `network`, when given, makes the ad network instead of the local one (and its card); a
    // platform that asks its own consent platform records the answer later (Vexa::AdConsent::Record).
    struct StartOptions {
        float adSeconds = 0;
        std::filesystem::path analyticsFile;
        std::function<std::unique_ptr<engine::AdNetwork>()> network;
        bool platformConsent = false;
    };
    static void Start(const StartOptions& options);

    // Until Start: a local network that never loads and an analytics log in memory.
    static engine::AdNetwork& Network();
    static engine::Analytics& Analytics();
    static void UseNetwork(std::unique_ptr<engine::AdNetwork> network);  // nullptr: the idle default
    static void UseAnalytics(std::unique_ptr<engine::Analytics> analytics);
};
