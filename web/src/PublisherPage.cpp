/*
 * Joins the game's ads, consent and analytics to the `publisher` object on the page's window.
 * UsePublisher runs before the session is built: it reads the settings, puts a network factory
 * into the setup and sends the page its configuration. From then on ad requests leave through
 * PageApi, and the page answers through the exported game_ functions, which pass its ad callbacks
 * to the network. Both directions share one static Publisher, whose network pointer stays null
 * until the factory has run, so its users test it first.
 */
#include "PublisherPage.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/SDKBundle.h"
#include "ads/vexa/AdConsent.h"
#include "ads/vexa/AdManager.h"
#include "ads/vexa/PlacementAdNetwork.h"
#include "app/GameSession.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/save/LocalSave.h"
#include "framework/save/SaveKeys.h"

namespace {

// Without a `publisher` object on the window the call does nothing. UTF8ToString makes a
// JavaScript copy, so the C++ text need only last for the call.
EM_JS(void, th_publisher_configure, (const char* json), {
    if (window['publisher']) window['publisher']['configure'](JSON.parse(UTF8ToString(json)));
});

EM_JS(void, th_publisher_ad_break, (int breakId, int reward, const char* name), {
    if (window['publisher']) window['publisher']['adBreak'](breakId, reward ? 'reward' : 'next', UTF8ToString(name));
});

EM_JS(void, th_publisher_show_ad, (int breakId), {
    if (window['publisher']) window['publisher']['showAd'](breakId);
});

EM_JS(void, th_publisher_event, (const char* kind, const char* event, const char* args), {
    if (window['publisher']) window['publisher']['event'](UTF8ToString(kind), UTF8ToString(event), JSON.parse(UTF8ToString(args)));
});

class PageApi final : public Vexa::PlacementApi {
public:
    void AdBreak(int breakId, BreakType type, std::string_view name) override {
        // A string_view need not end in a zero byte, which UTF8ToString looks for; the copy
        // supplies one.
        const std::string text(name);
        th_publisher_ad_break(breakId, type == BreakType::Reward, text.c_str());
    }
    void ShowAd(int breakId) override { th_publisher_show_ad(breakId); }
};

struct Publisher {
    PageApi api;
    Vexa::PlacementAdNetwork* network = nullptr;  // owned by the bundle while the session runs
    bool tags = false;  // an analytics tag or a pixel takes the events
};
Publisher publisher;  // lives as long as the page

nlohmann::json PageConfig(const SDKBundle::Publisher& settings) {
    return {{"adClientId", settings.adClientId},           {"testAds", settings.testAds},
            {"measurementId", settings.measurementId},     {"pixelId", settings.pixelId},
            {"adScript", settings.adScript},               {"consentScript", settings.consentScript},
            {"analyticsScript", settings.analyticsScript}, {"pixelScript", settings.pixelScript},
            {"consentWaitSeconds", settings.consentWaitSeconds}};
}

}  // namespace

void UsePublisher(SessionSetup& setup) {
    // Comes before ReadPublisher because the publisher's file lies under the data root.
    engine::Resources::SetRoot(setup.dataRoot);
    const SDKBundle::Publisher settings = SDKBundle::ReadPublisher();
    // Leaving here keeps the caller's consent and network settings, sends the page no
    // configuration and leaves `tags` false, so ForwardToPublisher drops its events.
    if (!settings.AsksConsent()) return;
    engine::Log::Info("publisher: ads {0}, analytics {1}, pixel {2}", settings.PlacementAds() ? "on the placement API" : "local",
                      settings.measurementId.empty() ? "off" : "on", settings.pixelId.empty() ? "off" : "on");
    setup.platformConsent = true;
    // One id is enough: an empty measurementId with a filled pixelId still turns forwarding on.
    publisher.tags = !settings.measurementId.empty() || !settings.pixelId.empty();
    if (settings.PlacementAds()) {
        // Runs when the setup's factory is called, not here. The raw pointer is taken before the
        // return gives ownership away, and `publisher` is static, so nothing needs capturing.
        setup.adNetwork = [] {
            auto network = std::make_unique<Vexa::PlacementAdNetwork>(publisher.api);
            publisher.network = network.get();
            return network;
        };
    }
    th_publisher_configure(PageConfig(settings).dump().c_str());
}

// Also false when no placement network was made, so local ads do not stop the frame loop through
// this check.
bool PublisherAdOnScreen() { return publisher.network && publisher.network->AdOnScreen(); }

nlohmann::json PublisherReport() {
    const engine::AdNetwork& network = SDKBundle::Network();
    const Vexa::AdManager& manager = Vexa::AdManager::Instance();
    // An absent key becomes JSON null in the report, which keeps "no answer stored" apart from a
    // stored 0.
    const std::optional<int> consent = LocalSave::TryGetInt(SaveKeys::AD_CONSENT);
    return {{"placement", publisher.network != nullptr},
            {"rewardedReady", network.IsLoaded(engine::AdFormat::Rewarded)},
            {"interstitialReady", network.IsLoaded(engine::AdFormat::Interstitial)},
            {"adOnScreen", PublisherAdOnScreen()},
            {"rewardAds", manager.RewardAdCount()},
            {"interstitialAds", manager.InterstitialAdCount()},
            {"consent", consent ? nlohmann::json(*consent) : nlohmann::json()}};
}

void ForwardToPublisher(std::string_view kind, std::string_view event, const nlohmann::json& arguments) {
    if (!publisher.tags) return;
    const std::string kindText(kind), eventText(event);
    // With the default handler dump() throws on invalid UTF-8; `replace` puts U+FFFD in its place,
    // so a bad byte in an argument does not lose the event. The -1 keeps the JSON on one line.
    th_publisher_event(kindText.c_str(), eventText.c_str(), arguments.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// The page's side of the API: web/publisher.js calls these as the ad script calls it back.
extern "C" {

EMSCRIPTEN_KEEPALIVE void game_ad_ready() {
    if (publisher.network) publisher.network->OnReady();
}

// 0 beforeReward, 1 beforeAd, 2 afterAd, 3 adViewed, 4 adDismissed
EMSCRIPTEN_KEEPALIVE void game_ad_callback(int callback, int breakId) {
    // Callback 3 with breakId 7, for example, becomes OnAdViewed(7). A number outside 0 to 4 is
    // logged and does not reach the network.
    Vexa::PlacementAdNetwork* network = publisher.network;
    if (!network) return;
    switch (callback) {
        case 0: network->OnBeforeReward(breakId); break;
        case 1: network->OnBeforeAd(breakId); break;
        case 2: network->OnAfterAd(breakId); break;
        case 3: network->OnAdViewed(breakId); break;
        case 4: network->OnAdDismissed(breakId); break;
        default: engine::Log::Warning("publisher: unknown ad callback {0}", callback);
    }
}

EMSCRIPTEN_KEEPALIVE void game_ad_break_done(int breakId, const char* breakStatus) {
    // A null status is passed on as empty text, since a null pointer cannot be turned into a
    // string.
    if (publisher.network) publisher.network->OnAdBreakDone(breakId, breakStatus ? breakStatus : "");
}

// Needs no network: the answer is recorded even when the ads are local.
EMSCRIPTEN_KEEPALIVE void game_consent(int granted) { Vexa::AdConsent::Record(granted != 0); }

}  // extern "C"
