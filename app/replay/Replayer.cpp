/*
 * Feeds recorded frames into a live session and compares what the session does with what was
 * recorded. PlayFrame sets the screen and the pointer queue, steps the session while OnAdEvent
 * matches the ad events, and CheckFrame then looks for missing events and compares the state
 * checksum. The first difference goes into drift_, which makes Done true, so no later frame is
 * played. Attach has to come before the first PlayFrame: without it no ad event is heard, and a
 * frame with recorded ones would count as a drift. The recording is held by reference and must
 * outlive the replayer.
 */
#include "app/replay/Replayer.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/SDKBundle.h"
#include "app/GameSession.h"
#include "app/replay/RecordedAdNetwork.h"
#include "app/replay/StateChecksum.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/PointerInput.h"

namespace replay {
namespace {

std::unique_ptr<engine::KeyValueStore> StoreOf(const RecordingStart& start) {
    auto store = std::make_unique<engine::MemoryStore>();
    for (const auto& [key, value] : start.save) {
        if (const int* i = std::get_if<int>(&value)) {
            store->SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            store->SetFloat(key, *f);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    return store;
}

std::string AdText(const AdRecord& record) {
    return fmt::format("{0} {1}", AdEventName(record.event), AdFormatName(record.format));
}

}  // namespace

SessionSetup ReplaySetup(const Recording& recording, const std::filesystem::path& dataRoot) {
    SessionSetup setup;
    setup.dataRoot = dataRoot;
    setup.store = StoreOf(recording.start);
    setup.seed = recording.start.seed;
    setup.adSeconds = recording.start.adSeconds;
    // With placementAds set, the session gets a network to which PlayFrame hands each frame's
    // recorded events; otherwise the setup's own default stands.
    if (recording.start.placementAds) setup.adNetwork = [] { return std::make_unique<RecordedAdNetwork>(); };
    return setup;
}

Replayer::Replayer(const Recording& recording, bool ownsScreen) : recording_(recording), ownsScreen_(ownsScreen) {}

Replayer::~Replayer() = default;

void Replayer::Attach() {
    adEvents_ = SDKBundle::Network().Observe(*this);
    // Null when the session runs another kind of network. PlayFrame then feeds it nothing, but its
    // events are still compared with the recording.
    recordedAds_ = dynamic_cast<RecordedAdNetwork*>(&SDKBundle::Network());
}

std::pair<int, int> Replayer::FirstScreen() const {
    // A width of 0 marks a frame that carries no size, so the search goes on to the first one that
    // does.
    for (const RecordedFrame& frame : recording_.frames)
        if (frame.screenWidth > 0) return {frame.screenWidth, frame.screenHeight};
    return {engine::Screen::width, engine::Screen::height};
}

bool Replayer::PlayFrame(GameSession& session) {
    if (Done()) return false;
    const RecordedFrame& frame = recording_.frames[next_];
    // An entry can stand for a run of equal frames. With repeat 59, next_ stays put for 58 calls
    // and moves on at the 59th. The count is raised before it is compared, so repeat must be at
    // least 1.
    if (++playedOfNext_ == frame.repeat) {
        ++next_;
        playedOfNext_ = 0;
    }
    ++framesPlayed_;
    // Has to come before FeedPointers, which scales the points by the width set here.
    if (ownsScreen_ && frame.screenWidth > 0) {
        engine::Screen::width = frame.screenWidth;
        engine::Screen::height = frame.screenHeight;
    }
    FeedPointers(frame);
    // OnAdEvent listens only while playing_ is set, so an event raised from here until the step
    // returns is matched against this frame, starting from its first recorded event.
    playing_ = &frame;
    adsHeard_ = 0;
    if (recordedAds_) recordedAds_->PlayFrame(recording_.AdsOf(frame));
    session.StepFrame(frame.seconds);
    playing_ = nullptr;
    CheckFrame(frame);
    return !drift_;
}

// Whatever else reached the queue (a click in the replay's window) gives way to what was recorded.
void Replayer::FeedPointers(const RecordedFrame& frame) const {
    engine::PointerInput::DiscardQueued();
    // Undoes the recorder's scaling. Both axes use the width's factor: a point at half of
    // kReferenceWidth lands at pixel 540 on a screen 1080 wide.
    const float pixelsPerPoint = static_cast<float>(engine::Screen::width) / kReferenceWidth;
    for (const PointerRecord& pointer : recording_.PointersOf(frame))
        engine::PointerInput::Push({pointer.phase, pointer.points * pixelsPerPoint});
}

void Replayer::CheckFrame(const RecordedFrame& frame) {
    if (drift_) return;
    // Wrong or surplus events were already noted during the step, so only missing ones are left to
    // find. With two recorded and one heard, index 1 names the second, the first that failed to
    // come.
    if (adsHeard_ < frame.adCount) {
        NoteDrift(fmt::format("the ad network did not do what was recorded ({0})",
                              AdText(recording_.AdsOf(frame)[adsHeard_])));
        return;
    }
    // Without a checksum the frame's state goes unchecked, so a difference that began here is seen
    // only at a later checked frame.
    if (!frame.checkedSecond) return;
    const std::uint64_t checksum = GameStateChecksum();
    if (checksum != frame.checksum) {
        NoteDrift(fmt::format("the game's state checksum of second {0} is {1:016x}, the recording's {2:016x}",
                              *frame.checkedSecond, checksum, frame.checksum));
        return;
    }
    ++secondsChecked_;
    matchedThrough_ = FramesPlayed();
}

void Replayer::OnAdEvent(engine::AdEvent event, engine::AdFormat format) {
    if (!playing_ || drift_) return;
    const AdRecord heard{event, format};
    const auto recorded = recording_.AdsOf(*playing_);
    // Events must come in the recorded order, with the same event and format; adsHeard_ is both
    // the count so far and the index of the next one expected.
    if (adsHeard_ < recorded.size() && recorded[adsHeard_] == heard) {
        ++adsHeard_;
        return;
    }
    NoteDrift(adsHeard_ < recorded.size()
                  ? fmt::format("the ad network did {0} where the recording has {1}", AdText(heard),
                                AdText(recorded[adsHeard_]))
                  : fmt::format("the ad network did {0}, which the recording does not have", AdText(heard)));
}

void Replayer::NoteDrift(std::string what) {
    // The small addition keeps a clock a hair below a whole second from being rounded down:
    // 2.9999999999 gives second 3. FramesPlayed already includes the frame being stepped. If the
    // last match was at frame 60 and the difference shows at frame 75, the range is 61 to 75.
    drift_ = Drift{static_cast<long long>(std::floor(engine::Time::time + 1e-9)), matchedThrough_ + 1, FramesPlayed(),
                   std::move(what)};
}

nlohmann::json Replayer::Report() const {
    nlohmann::json report = {{"framesPlayed", FramesPlayed()},
                             {"framesRecorded", recording_.frameCount},
                             {"secondsChecked", secondsChecked_},
                             {"ended", recording_.ended},
                             {"drift", nullptr}};
    if (drift_)
        report["drift"] = {{"second", drift_->second},
                           {"firstFrame", drift_->firstFrame},
                           {"frame", drift_->frame},
                           {"what", drift_->what}};
    return report;
}

std::string Replayer::Summary() const {
    if (drift_)
        return fmt::format("The replay drifted at second {0} (in frames {1} to {2} of {3}): {4}", drift_->second,
                           drift_->firstFrame, drift_->frame, recording_.frameCount, drift_->what);
    return fmt::format("The replay played {0} of {1} frames; {2} recorded seconds matched{3}", FramesPlayed(),
                       recording_.frameCount, secondsChecked_,
                       recording_.ended ? "" : " (the recording was cut off; it ends at its last whole frame)");
}

}  // namespace replay
