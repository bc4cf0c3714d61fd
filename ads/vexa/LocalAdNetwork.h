// Our own ad network, the one every build of the game runs on: rewarded and interstitial formats,
// each loading for a while and then ready (or not, as the fill rate says), a full-screen advertisement
// that completes after its duration or is closed early, and the four events of the network. Every
// clock runs on game time (Update); the world goes on under a shown advertisement.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

#include "engine/services/AdNetwork.h"

namespace Vexa {

struct LocalNetworkSettings {
    float loadSeconds = 2;     // time to load one advertisement
    float fillRate = 1;        // chance that a load brings an advertisement (0: never, 1: always)
    float failToShowRate = 0;  // chance that a loaded advertisement fails when shown
    float adSeconds = 0;       // length of an advertisement
};

// What the screen shows while an advertisement runs (the advertisement card). Not owned.
class AdCardPort {
public:
    virtual void Open(engine::AdFormat format, std::string_view placement, float seconds) = 0;
    virtual void SetSecondsLeft(float seconds) = 0;
    virtual void Close() = 0;

protected:
    ~AdCardPort() = default;
};

class LocalAdNetwork final : public engine::AdNetwork {
public:
    explicit LocalAdNetwork(LocalNetworkSettings settings = {}, std::uint32_t seed = 1);

    void Initialize(std::string_view rewardedUnitId, std::string_view interstitialUnitId) override;
    void Start(engine::AdNetworkListener* listener) override;
    bool IsLoaded(engine::AdFormat format) const override;
    void Show(engine::AdFormat format, std::string_view placement) override;
    void Update(float deltaSeconds) override;

    // The player closes the advertisement before its end: no reward.
    void CloseEarly();
    bool IsShowing() const { return showing_; }
    engine::AdFormat ShowingFormat() const { return showingFormat_; }

    // Changes apply from the next load or show.
    LocalNetworkSettings& Settings() { return settings_; }
    void UseCard(AdCardPort* card) { card_ = card; }

private:
    enum class SlotState { Idle, Loading, Loaded };
    struct Slot {
        SlotState state = SlotState::Idle;
        float loadLeft = 0;
    };

    Slot& SlotOf(engine::AdFormat format) { return slots_[static_cast<int>(format)]; }
    const Slot& SlotOf(engine::AdFormat format) const { return slots_[static_cast<int>(format)]; }
    void BeginLoading(engine::AdFormat format);
    void AdvanceLoading(engine::AdFormat format, float deltaSeconds);
    bool Roll(float chance);
    void Finish(bool completed);

    LocalNetworkSettings settings_;
    std::minstd_rand random_;  // its own, so ads never shift the world's random sequence
    engine::AdNetworkListener* listener_ = nullptr;
    AdCardPort* card_ = nullptr;
    bool started_ = false;
    Slot slots_[2];
    bool showing_ = false;
    engine::AdFormat showingFormat_ = engine::AdFormat::Rewarded;
    float secondsLeft_ = 0;
};

}  // namespace Vexa
