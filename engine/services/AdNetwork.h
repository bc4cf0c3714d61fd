// What an advertising network offers an app: rewarded and interstitial formats, each either loaded
// (ready to show) or not, a show request, and the events of a shown advertisement. Game-free: the
// placement is an opaque name. Implementations live with the ad bundle; events arrive on the main thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Signal.h"

namespace engine {

enum class AdFormat { Rewarded, Interstitial };

// The four events an app subscribes to.
class AdNetworkListener {
public:
    virtual void OnInterstitialClosed() = 0;
    virtual void OnRewardedClosed() = 0;
    virtual void OnRewardEarned() = 0;
    virtual void OnRewardedFailedToShow() = 0;

protected:
    ~AdNetworkListener() = default;
};

// What a network did, as a recording of the session keeps it (and its replay checks): an
// advertisement that became ready, one shown, one that failed to show, a reward, a close, and a ready
// one taken back by the network before it was shown.
enum class AdEvent : std::uint8_t { Loaded, Shown, FailedToShow, RewardEarned, Closed, Withdrawn };

class AdNetworkObserver {
public:
    virtual void OnAdEvent(AdEvent event, AdFormat format) = 0;

protected:
    ~AdNetworkObserver() = default;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // The observer hears every event until the returned connection ends; any number may watch.
    Connection Observe(AdNetworkObserver& observer) {
        return events_.Connect([&observer](AdEvent event, AdFormat format) { observer.OnAdEvent(event, format); });
    }

    // Learns the build's ad units; nothing loads yet (the consent step calls it).
    virtual void Initialize(std::string_view rewardedUnitId, std::string_view interstitialUnitId) = 0;
    // Starts loading both formats. `listener` is not owned; nullptr silences the events.
    virtual void Start(AdNetworkListener* listener) = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    // Shows a loaded advertisement; when none is loaded it starts loading instead.
    virtual void Show(AdFormat format, std::string_view placement) = 0;
    // Once a frame with the frame's game time: a network with clocks of its own advances them here.
    virtual void Update(float /*deltaSeconds*/) {}

protected:
    // Every implementation calls it with each event as it happens.
    void Note(AdEvent event, AdFormat format) const { events_(event, format); }

private:
    Signal<AdEvent, AdFormat> events_;
};

}  // namespace engine
