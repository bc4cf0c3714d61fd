/*
 * Stands in for an ad network with a clock and dice: each format has a slot that goes from idle to
 * loading to loaded as Update passes time, and Show spends a loaded slot on one advertisement at a
 * time. The countdown in Update or a call to CloseEarly ends it through Finish, which starts the
 * next load and tells the listener. Nothing loads before Start.
 */
#include "ads/vexa/LocalAdNetwork.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Vexa {
namespace {

const char* FormatName(engine::AdFormat format) {
    return format == engine::AdFormat::Rewarded ? "rewarded" : "interstitial";
}

// NaN, infinity and negative values become 0, so such a duration runs out at the next Update
// instead of never.
float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalNetworkSettings settings, std::uint32_t seed)
    : settings_(settings), random_(seed) {}

void LocalAdNetwork::Initialize(std::string_view rewardedUnitId, std::string_view interstitialUnitId) {
    engine::Log::Info("local ad network: units {0} (rewarded), {1} (interstitial)", rewardedUnitId, interstitialUnitId);
}

void LocalAdNetwork::Start(engine::AdNetworkListener* listener) {
    listener_ = listener;
    // A second Start only changes the listener; loads and loaded slots stay as they are.
    if (started_) return;
    started_ = true;
    BeginLoading(engine::AdFormat::Rewarded);
    BeginLoading(engine::AdFormat::Interstitial);
}

bool LocalAdNetwork::IsLoaded(engine::AdFormat format) const {
    return !showing_ && SlotOf(format).state == SlotState::Loaded;
}

void LocalAdNetwork::Show(engine::AdFormat format, std::string_view placement) {
    if (showing_) {
        engine::Log::Warning("local ad network: {0} {1} asked while another advertisement runs", FormatName(format), placement);
        return;
    }
    Slot& slot = SlotOf(format);
    if (slot.state != SlotState::Loaded) {
        if (slot.state == SlotState::Idle && started_) BeginLoading(format);
        return;
    }
    // A failed show still spends the loaded advertisement. The reload starts before the listener
    // hears, and for an interstitial the failure is only noted.
    if (Roll(settings_.failToShowRate)) {
        engine::Log::Warning("local ad network: {0} {1} failed to show", FormatName(format), placement);
        BeginLoading(format);
        Note(engine::AdEvent::FailedToShow, format);
        if (format == engine::AdFormat::Rewarded && listener_) listener_->OnRewardedFailedToShow();
        return;
    }
    // Idle keeps AdvanceLoading off this slot while the advertisement runs; Finish starts its next
    // load.
    slot.state = SlotState::Idle;
    showing_ = true;
    showingFormat_ = format;
    secondsLeft_ = NonNegative(settings_.adSeconds);
    Note(engine::AdEvent::Shown, format);
    if (card_) card_->Open(format, placement, secondsLeft_);
}

void LocalAdNetwork::Update(float deltaSeconds) {
    // Loads advance before the countdown, so a load that Finish starts below does not lose this
    // frame's time.
    AdvanceLoading(engine::AdFormat::Rewarded, deltaSeconds);
    AdvanceLoading(engine::AdFormat::Interstitial, deltaSeconds);
    if (!showing_) return;
    // Clamped, so the card never gets a negative time: 5 seconds with steps of 2 give 3, 1, 0, and
    // the third step finishes.
    secondsLeft_ = NonNegative(secondsLeft_ - deltaSeconds);
    if (card_) card_->SetSecondsLeft(secondsLeft_);
    if (secondsLeft_ <= 0) Finish(true);
}

void LocalAdNetwork::CloseEarly() {
    if (showing_) Finish(false);
}

void LocalAdNetwork::BeginLoading(engine::AdFormat format) {
    Slot& slot = SlotOf(format);
    slot.state = SlotState::Loading;
    slot.loadLeft = NonNegative(settings_.loadSeconds);
}

// A load that brings nothing (no fill) tries again after another load time.
void LocalAdNetwork::AdvanceLoading(engine::AdFormat format, float deltaSeconds) {
    Slot& slot = SlotOf(format);
    if (slot.state != SlotState::Loading) return;
    slot.loadLeft -= deltaSeconds;
    if (slot.loadLeft > 0) return;
    if (Roll(settings_.fillRate)) {
        slot.state = SlotState::Loaded;
        Note(engine::AdEvent::Loaded, format);
    } else {
        slot.loadLeft = NonNegative(settings_.loadSeconds);
    }
}

bool LocalAdNetwork::Roll(float chance) {
    if (!(chance > 0)) return false;  // NaN too
    // Chances of 0 and 1 draw no number, so the default settings leave the random sequence
    // untouched.
    if (chance >= 1) return true;
    return std::uniform_real_distribution<float>(0, 1)(random_) < chance;
}

// The card goes and the next advertisement of the format loads before the listener hears, so a
// handler that asks again finds the network in its new state.
void LocalAdNetwork::Finish(bool completed) {
    const engine::AdFormat format = showingFormat_;
    showing_ = false;
    secondsLeft_ = 0;
    if (card_) card_->Close();
    BeginLoading(format);
    if (completed && format == engine::AdFormat::Rewarded) Note(engine::AdEvent::RewardEarned, format);
    Note(engine::AdEvent::Closed, format);
    if (!listener_) return;
    if (format == engine::AdFormat::Interstitial) {
        listener_->OnInterstitialClosed();
        return;
    }
    // The reward comes before the close; an early close sends the close alone.
    if (completed) listener_->OnRewardEarned();
    listener_->OnRewardedClosed();
}

}  // namespace Vexa
