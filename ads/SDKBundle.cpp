/*
 * Turns two JSON records into typed settings, builds analytics event ids, and keeps the installed
 * ad network, its card and the analytics sink in function-local statics shared by the whole
 * process. A missing or damaged value leaves its default standing, so bad data does not stop the
 * start. Start fills the network and analytics slots first and runs the consent step last, because
 * that step initialises whichever network is in the slot at that moment. The slots own their
 * objects, so replacing one ends the references handed out for it.
 */
#include "ads/SDKBundle.h"

#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/vexa/AdCard.h"
#include "ads/vexa/AdConsent.h"
#include "ads/vexa/AnalyticsLog.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace {

// Stays empty until the first GetSettings or UseSettings, which tells "not read yet" apart from a
// record that holds only defaults.
std::optional<SDKBundle::Settings>& LoadedSettings() {
    static std::optional<SDKBundle::Settings> settings;
    return settings;
}

// Filled on the first call and refilled by UseNetwork even for nullptr, so Network() can
// dereference it without a check.
std::unique_ptr<engine::AdNetwork>& NetworkSlot() {
    static std::unique_ptr<engine::AdNetwork> slot = std::make_unique<Vexa::LocalAdNetwork>();
    return slot;
}

// The card of the local network that Start installed; it goes with that network.
std::unique_ptr<Vexa::AdCard>& CardSlot() {
    static std::unique_ptr<Vexa::AdCard> slot;
    return slot;
}

// Holds a sink from the first call on; UseAnalytics relies on that when it flushes the old one.
std::unique_ptr<engine::Analytics>& AnalyticsSlot() {
    static std::unique_ptr<engine::Analytics> slot = std::make_unique<Vexa::AnalyticsLog>();
    return slot;
}

// Reads one field when it is there and of the right kind; otherwise logs and keeps the default.
template <class T>
void ReadField(const nlohmann::json& json, const char* name, T& field, const char* record = SDKBundle::kSettingsPath) {
    const auto it = json.find(name);
    if (it == json.end()) {
        engine::Log::Warning("{0}: no {1}; using {2}", record, name, field);
        return;
    }
    // The kind is checked before get, which can throw on a mismatch. Any JSON number fits a
    // numeric field, so 30 and 30.5 both do for seconds, while a quoted "30" keeps the default.
    const bool fits = std::is_same_v<T, bool>          ? it->is_boolean()
                      : std::is_same_v<T, std::string> ? it->is_string()
                                                       : it->is_number();
    if (!fits) {
        engine::Log::Warning("{0}: {1} is {2}; using {3}", record, name, it->dump(), field);
        return;
    }
    field = it->get<T>();
}

// Seconds and chances must be numbers a clock can run on.
void CheckRange(float& value, const char* name, float low, float high, float fallback,
                const char* record = SDKBundle::kSettingsPath) {
    // Tests for being inside the range, so NaN, which fails both comparisons, takes the fallback
    // too. A value outside is replaced, not clamped: a fillRate of 1.5 becomes the default, not 1.
    if (value >= low && value <= high) return;
    engine::Log::Warning("{0}: {1} = {2} is outside {3} to {4}; using {5}", record, name, value, low, high, fallback);
    value = fallback;
}

}  // namespace

SDKBundle::Settings SDKBundle::ReadSettings() {
    SDKBundle::Settings settings;
    const std::optional<std::string> text = engine::Resources::ReadText(SDKBundle::kSettingsPath, engine::ResourceKind::Template);
    if (!text) {
        engine::Log::Error("{0} is missing; the built-in ad settings are used", SDKBundle::kSettingsPath);
        return settings;
    }
    // With exceptions off, text that does not parse yields a discarded value. That is not an
    // object either, so broken JSON and a valid array both end in the branch below.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("{0} is not a JSON object; the built-in ad settings are used", SDKBundle::kSettingsPath);
        return settings;
    }
    // An untouched copy supplies the fallbacks, since the fields of settings may already hold the
    // out-of-range values.
    const SDKBundle::Settings defaults;
    constexpr float kDay = 86400;
    ReadField(json, "enableOpenIntervalTime", settings.enableOpenIntervalTime);
    ReadField(json, "firstOpenInterstitialIntervalTime", settings.firstOpenInterstitialIntervalTime);
    ReadField(json, "OpenInterstitialIntervalTime", settings.OpenInterstitialIntervalTime);
    ReadField(json, "interstitialIntervalTime", settings.interstitialIntervalTime);
    ReadField(json, "rewardedAdUnitId", settings.rewardedAdUnitId);
    ReadField(json, "interstitialAdUnitId", settings.interstitialAdUnitId);
    CheckRange(settings.firstOpenInterstitialIntervalTime, "firstOpenInterstitialIntervalTime", 0, kDay, defaults.firstOpenInterstitialIntervalTime);
    CheckRange(settings.OpenInterstitialIntervalTime, "OpenInterstitialIntervalTime", 0, kDay, defaults.OpenInterstitialIntervalTime);
    CheckRange(settings.interstitialIntervalTime, "interstitialIntervalTime", 0, kDay, defaults.interstitialIntervalTime);
    const auto network = json.find("localNetwork");
    // The top-level fields are read and checked by now, so this early return gives up only the
    // network's fields. A new top-level field has to be read above it.
    if (network == json.end() || !network->is_object()) {
        engine::Log::Warning("{0}: no localNetwork object; its defaults are used", SDKBundle::kSettingsPath);
        return settings;
    }
    Vexa::LocalNetworkSettings& local = settings.localNetwork;
    ReadField(*network, "loadSeconds", local.loadSeconds);
    ReadField(*network, "fillRate", local.fillRate);
    ReadField(*network, "failToShowRate", local.failToShowRate);
    CheckRange(local.loadSeconds, "localNetwork.loadSeconds", 0, kDay, defaults.localNetwork.loadSeconds);
    CheckRange(local.fillRate, "localNetwork.fillRate", 0, 1, defaults.localNetwork.fillRate);
    CheckRange(local.failToShowRate, "localNetwork.failToShowRate", 0, 1, defaults.localNetwork.failToShowRate);
    return settings;
}

namespace {

// An address the page may load a script from; anything else is logged and left out.
void CheckAddress(std::string& address, const char* name) {
    // Empty passes without a log, as it simply means no script. The prefix must be spelled in
    // lower case and in full; an address that begins with just two slashes is cleared.
    if (address.empty() || address.starts_with("https://") || address.starts_with("http://")) return;
    engine::Log::Warning("{0}: {1} \"{2}\" is not an http(s) address; no script is loaded for it", SDKBundle::kPublisherPath, name, address);
    address.clear();
}

}  // namespace

SDKBundle::Publisher SDKBundle::ReadPublisher() {
    Publisher publisher;
    const std::optional<std::string> text = engine::Resources::ReadText(kPublisherPath, engine::ResourceKind::Template);
    if (!text) return publisher;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("{0} is not a JSON object; no publisher: the stand-ins run", kPublisherPath);
        return publisher;
    }
    // Looks for the name first because ReadField warns about an absent field, and a publisher may
    // leave fields out. A field that is present but of the wrong kind still gets the warning.
    const auto read = [&json](const char* name, auto& field) {
        if (json.contains(name)) ReadField(json, name, field, kPublisherPath);
    };
    read("adClientId", publisher.adClientId);
    read("testAds", publisher.testAds);
    read("measurementId", publisher.measurementId);
    read("pixelId", publisher.pixelId);
    read("adScript", publisher.adScript);
    read("consentScript", publisher.consentScript);
    read("analyticsScript", publisher.analyticsScript);
    read("pixelScript", publisher.pixelScript);
    read("consentWaitSeconds", publisher.consentWaitSeconds);
    CheckAddress(publisher.adScript, "adScript");
    CheckAddress(publisher.consentScript, "consentScript");
    CheckAddress(publisher.analyticsScript, "analyticsScript");
    CheckAddress(publisher.pixelScript, "pixelScript");
    // A wait of 45 lies outside 0 to 30 and goes back to the 4 of a fresh Publisher.
    CheckRange(publisher.consentWaitSeconds, "consentWaitSeconds", 0, 30, Publisher{}.consentWaitSeconds, kPublisherPath);
    return publisher;
}

namespace {

// One argument as JSON: a vector becomes an array of three numbers, a node its name, a null node
// JSON null, and other values go in as they are. The lambda names its return type because the
// branches differ and std::visit needs a single one.
nlohmann::json ArgumentJson(const Arg& arg) {
    return std::visit([](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, engine::Vec3>) return nlohmann::json::array({v.x, v.y, v.z});
        else if constexpr (std::is_same_v<V, engine::Node*>) return v ? nlohmann::json(v->Name()) : nlohmann::json();
        else return v;
    }, arg);
}

}  // namespace

const SDKBundle::Settings& SDKBundle::GetSettings() {
    // A UseSettings before the first call keeps the record from being read at all. The reference
    // returned points into the slot, so a later UseSettings changes what its holder sees.
    if (!LoadedSettings()) LoadedSettings() = ReadSettings();
    return *LoadedSettings();
}

void SDKBundle::UseSettings(Settings settings) { LoadedSettings() = std::move(settings); }

// Vectors join their parts with commas, so the colon still separates arguments: "Drop" with (1.5,
// 0.5, 2.5) and a null node gives "Drop:1.5,0.5,2.5:null". Without arguments the id is the bare
// event name.
std::string SDKBundle::EventId(const std::string& eventName, const Args& args) {
    std::string id = eventName;
    for (const Arg& a : args) {
        id.push_back(':');
        std::visit([&id](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, engine::Vec3>) id += fmt::format("{},{},{}", v.x, v.y, v.z);
            else if constexpr (std::is_same_v<V, engine::Node*>) id += v ? v->Name() : "null";
            else id += fmt::format("{}", v);
        }, a);
    }
    return id;
}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const Args& args) {
    // Going over the limit is only logged; an event with five arguments is still sent with all
    // five.
    if (static_cast<int>(args.size()) > maxEventCount)
        engine::Log::Error("Event Error: More than  {0} events count, please use other methods!", maxEventCount);
    nlohmann::json arguments = nlohmann::json::array();
    for (const Arg& a : args) arguments.push_back(ArgumentJson(a));
    Analytics().CustomEvent(EventId(eventName, args), arguments);
}

namespace {
// The local network, ads lasting `adSeconds`, and its card.
void UseLocalNetwork(float adSeconds) {
    // A copy, so the duration given to Start does not leak into the loaded settings.
    Vexa::LocalNetworkSettings network = SDKBundle::GetSettings().localNetwork;
    network.adSeconds = adSeconds;
    auto local = std::make_unique<Vexa::LocalAdNetwork>(network);
    // Taken before the move below; the network stays at the same address when its unique_ptr
    // changes hands, so the card's close callback remains valid.
    Vexa::LocalAdNetwork* closer = local.get();
    auto card = std::make_unique<Vexa::AdCard>([closer] { closer->CloseEarly(); });
    local->UseCard(card.get());
    SDKBundle::UseNetwork(std::move(local));
    // Stored only after UseNetwork, which empties the card slot first; the other way round the new
    // card would be destroyed at once, leaving the network with a dangling pointer.
    CardSlot() = std::move(card);
}
}  // namespace

void SDKBundle::Start(const StartOptions& options) {
    if (options.network) {
        // A factory that returns nullptr ends up with the default local network, without a card
        // and without options.adSeconds.
        UseNetwork(options.network());
    } else {
        UseLocalNetwork(options.adSeconds);
    }
    UseAnalytics(options.analyticsFile.empty() ? std::make_unique<Vexa::AnalyticsLog>()
                                               : std::make_unique<Vexa::AnalyticsLog>(options.analyticsFile));
    Vexa::AdConsent::Run(options.platformConsent);
}

engine::AdNetwork& SDKBundle::Network() { return *NetworkSlot(); }
engine::Analytics& SDKBundle::Analytics() { return *AnalyticsSlot(); }

void SDKBundle::UseNetwork(std::unique_ptr<engine::AdNetwork> network) {
    // The old card goes before the network its close callback points to.
    CardSlot().reset();
    NetworkSlot() = network ? std::move(network) : std::make_unique<Vexa::LocalAdNetwork>();
}

void SDKBundle::UseAnalytics(std::unique_ptr<engine::Analytics> analytics) {
    // Events still waiting in the old sink are written out before it is replaced.
    AnalyticsSlot()->Flush();
    AnalyticsSlot() = analytics ? std::move(analytics) : std::make_unique<Vexa::AnalyticsLog>();
}
