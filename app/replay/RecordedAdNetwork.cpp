/*
 * Plays recorded ad events back: Update takes the waiting batch, and Play turns its records into
 * changes of the loaded flags or calls to the listener.
 */
#include "app/replay/RecordedAdNetwork.h"

namespace replay {

void RecordedAdNetwork::Show(engine::AdFormat format, std::string_view) { loaded_[static_cast<int>(format)] = false; }

void RecordedAdNetwork::Update(float) {
    // Emptied before playing, so another Update without new events repeats nothing. The span owns
    // no records; they must live until the loop ends.
    const std::span<const AdRecord> events = std::exchange(events_, {});
    for (const AdRecord& record : events) Play(record);
}

void RecordedAdNetwork::Play(const AdRecord& record) {
    bool& loaded = loaded_[static_cast<int>(record.format)];
    const bool rewarded = record.format == engine::AdFormat::Rewarded;
    Note(record.event, record.format);
    switch (record.event) {
        case engine::AdEvent::Loaded: loaded = true; return;
        case engine::AdEvent::Withdrawn: loaded = false; return;
        case engine::AdEvent::Shown: return;
        case engine::AdEvent::FailedToShow:
            // Only a rewarded ad passes this on; a failed interstitial is noted and nothing more.
            if (rewarded && listener_) listener_->OnRewardedFailedToShow();
            return;
        case engine::AdEvent::RewardEarned:
            if (listener_) listener_->OnRewardEarned();
            return;
        case engine::AdEvent::Closed:
            if (!listener_) return;
            if (rewarded) {
                listener_->OnRewardedClosed();
            } else {
                listener_->OnInterstitialClosed();
            }
            return;
    }
}

}  // namespace replay
