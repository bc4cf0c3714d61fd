#include "ads/vexa/PlacementAdNetwork.h"

#include "engine/core/Log.h"

namespace Vexa {

PlacementAdNetwork::PlacementAdNetwork(PlacementApi& api) : api_(api) {
    pending_.reserve(16);
    applying_.reserve(16);
}

void PlacementAdNetwork::Initialize(std::string_view rewardedUnitId, std::string_view interstitialUnitId) {
    engine::Log::Info("ad placement network: units {0} (rewarded), {1} (interstitial)", rewardedUnitId, interstitialUnitId);
}

void PlacementAdNetwork::Start(engine::AdNetworkListener* listener) {
    listener_ = listener;
    started_ = true;
}

bool PlacementAdNetwork::IsLoaded(engine::AdFormat format) const {
    if (format == engine::AdFormat::Rewarded) return reward_ && reward_->offered && !reward_->accepted;
    return started_ && ready_ && !next_;
}

// A break already running is never asked twice: the API keeps one per type, and a second call would
// only end the first.
void PlacementAdNetwork::Show(engine::AdFormat format, std::string_view placement) {
    if (!IsLoaded(format)) {
        engine::Log::Info("ad placement network: {0} asked with none offered", placement);
        if (format == engine::AdFormat::Rewarded && !reward_) retryLeft_ = 0;
        return;
    }
    if (format == engine::AdFormat::Interstitial) {
        Ask(engine::AdFormat::Interstitial, placement);
        return;
    }
    reward_->accepted = true;
    api_.ShowAd(reward_->id);
}

void PlacementAdNetwork::Update(float deltaSeconds) {
    applying_.swap(pending_);
    for (const Pending& pending : applying_) Apply(pending);
    applying_.clear();
    AskRewardWhenDue(deltaSeconds);
}

void PlacementAdNetwork::OnReady() { pending_.push_back({Callback::Ready, 0, false}); }
void PlacementAdNetwork::OnBeforeReward(int breakId) { pending_.push_back({Callback::BeforeReward, breakId, false}); }
void PlacementAdNetwork::OnAdViewed(int breakId) { pending_.push_back({Callback::Viewed, breakId, false}); }

// The screen belongs to the ad from its start: the game stops before the next frame.
void PlacementAdNetwork::OnBeforeAd(int breakId) {
    if (SlotOf(breakId)) onScreen_ = breakId;
    pending_.push_back({Callback::BeforeAd, breakId, false});
}

void PlacementAdNetwork::OnAfterAd(int breakId) {
    if (onScreen_ == breakId) onScreen_ = 0;
    pending_.push_back({Callback::AfterAd, breakId, false});
}

void PlacementAdNetwork::OnAdBreakDone(int breakId, std::string_view breakStatus) {
    if (onScreen_ == breakId) onScreen_ = 0;
    engine::Log::Info("ad placement network: break {0} done: {1}", breakId, breakStatus);
    pending_.push_back({Callback::Done, breakId, breakStatus == "viewed"});
}

std::optional<PlacementAdNetwork::Break>* PlacementAdNetwork::SlotOf(int breakId) {
    if (reward_ && reward_->id == breakId) return &reward_;
    if (next_ && next_->id == breakId) return &next_;
    return nullptr;
}

void PlacementAdNetwork::Apply(const Pending& pending) {
    if (pending.callback == Callback::Ready) {
        if (ready_) return;
        ready_ = true;
        if (IsLoaded(engine::AdFormat::Interstitial)) Note(engine::AdEvent::Loaded, engine::AdFormat::Interstitial);
        return;
    }
    std::optional<Break>* slot = SlotOf(pending.breakId);
    if (!slot) return;  // a break that already ended, or none of ours
    Break& adBreak = **slot;
    switch (pending.callback) {
        case Callback::BeforeReward:
            if (adBreak.format != engine::AdFormat::Rewarded || adBreak.offered) return;
            adBreak.offered = true;
            Note(engine::AdEvent::Loaded, engine::AdFormat::Rewarded);
            return;
        case Callback::BeforeAd:
            if (adBreak.shown) return;
            adBreak.shown = true;
            if (adBreak.offered && !adBreak.accepted) {  // the API showed the offer on its own
                adBreak.accepted = true;
                Note(engine::AdEvent::Withdrawn, engine::AdFormat::Rewarded);
            }
            Note(engine::AdEvent::Shown, adBreak.format);
            return;
        case Callback::Viewed:
            adBreak.viewed = true;
            if (adBreak.closed) Reward(adBreak);  // it came after the close
            return;
        case Callback::AfterAd:
            Close(adBreak);
            return;
        case Callback::Done:
            Done(*slot, pending.viewedStatus);
            return;
        case Callback::Ready:
            return;
    }
}

void PlacementAdNetwork::Ask(engine::AdFormat format, std::string_view name) {
    std::optional<Break>& slot = format == engine::AdFormat::Rewarded ? reward_ : next_;
    slot = Break{nextId_++, format};
    // The slot is set first: the API may answer within the call.
    api_.AdBreak(slot->id, format == engine::AdFormat::Rewarded ? PlacementApi::BreakType::Reward : PlacementApi::BreakType::Next,
                 name);
}

// A reward is offered ahead of the player's wish, so a FREE button shows only what can be watched.
void PlacementAdNetwork::AskRewardWhenDue(float deltaSeconds) {
    if (!started_ || !ready_ || reward_ || next_) return;
    if (retryLeft_ > 0) {
        retryLeft_ -= deltaSeconds;
        return;
    }
    Ask(engine::AdFormat::Rewarded, "reward");
}

void PlacementAdNetwork::Reward(Break& adBreak) {
    if (adBreak.format != engine::AdFormat::Rewarded || adBreak.rewarded || !adBreak.viewed) return;
    adBreak.rewarded = true;
    Note(engine::AdEvent::RewardEarned, engine::AdFormat::Rewarded);
    if (listener_) listener_->OnRewardEarned();
}

void PlacementAdNetwork::Close(Break& adBreak) {
    if (!adBreak.shown || adBreak.closed) return;
    adBreak.closed = true;
    Reward(adBreak);
    Note(engine::AdEvent::Closed, adBreak.format);
    if (!listener_) return;
    if (adBreak.format == engine::AdFormat::Interstitial) {
        listener_->OnInterstitialClosed();
    } else {
        listener_->OnRewardedClosed();
    }
}

// adBreakDone always comes last. The break is gone before anyone hears of it, so a listener that asks
// again finds the network in its new state.
void PlacementAdNetwork::Done(std::optional<Break>& slot, bool viewedStatus) {
    Break adBreak = *slot;
    slot.reset();
    if (adBreak.shown) {
        adBreak.viewed = adBreak.viewed || viewedStatus;
        Close(adBreak);
        Reward(adBreak);
        if (adBreak.format == engine::AdFormat::Rewarded) retryLeft_ = 0;
    } else if (adBreak.format == engine::AdFormat::Interstitial) {
        Note(engine::AdEvent::FailedToShow, engine::AdFormat::Interstitial);
    } else if (adBreak.offered && !adBreak.accepted) {
        retryLeft_ = 0;  // an ad was there; the API ended the offer (another break, a time limit)
        Note(engine::AdEvent::Withdrawn, engine::AdFormat::Rewarded);
    } else {
        retryLeft_ = kRetrySeconds;
        if (adBreak.accepted) {
            Note(engine::AdEvent::FailedToShow, engine::AdFormat::Rewarded);
            if (listener_) listener_->OnRewardedFailedToShow();
        }
    }
    if (adBreak.format == engine::AdFormat::Interstitial && IsLoaded(engine::AdFormat::Interstitial))
        Note(engine::AdEvent::Loaded, engine::AdFormat::Interstitial);
}

}  // namespace Vexa
