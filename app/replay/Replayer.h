// Plays a recording back into a session, frame by frame: each frame's recorded screen size (when the
// replay owns the screen), its pointer events at their reference points, its recorded time; then it
// checks that the ad network did what was recorded and, at each recorded second, that the game's
// state has the recorded checksum. The first difference is a drift: it is kept, with its second and
// frame, and the replay stops there rather than go on wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/replay/Recording.h"
#include "engine/services/AdNetwork.h"

class GameSession;
struct SessionSetup;

namespace replay {

class RecordedAdNetwork;

// The session a replay of `recording` starts: its seed, its ad length and its save, in memory.
SessionSetup ReplaySetup(const Recording& recording, const std::filesystem::path& dataRoot);

struct Drift {
    long long second = 0;      // of game time, whole
    long long firstFrame = 0;  // it happened in firstFrame..frame: after the last second that matched
    long long frame = 0;       // where it was seen; 1 for the first recorded frame
    std::string what;
};

class Replayer final : public engine::AdNetworkObserver {
public:
    // `ownsScreen`: the recorded sizes become the screen's (headless, offscreen); a window keeps its own.
    Replayer(const Recording& recording, bool ownsScreen);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    void Attach();  // hears the session's ad network until the replayer ends
    // Plays the next recorded frame; false when there was none left or it drifted.
    bool PlayFrame(GameSession& session);
    std::optional<float> NextSeconds() const {
        return Done() ? std::nullopt : std::optional<float>(recording_.frames[next_].seconds);
    }
    bool Done() const { return drift_ || next_ >= recording_.frames.size(); }
    long long FramesPlayed() const { return framesPlayed_; }
    const std::optional<Drift>& FoundDrift() const { return drift_; }
    // The screen size of the first recorded frame (the default screen when none was recorded).
    std::pair<int, int> FirstScreen() const;
    // "replay" of the report: frames played and recorded, seconds checked, the drift or null.
    nlohmann::json Report() const;
    // One line for the log and the console: played to the end, or where it drifted.
    std::string Summary() const;

    void OnAdEvent(engine::AdEvent event, engine::AdFormat format) override;

private:
    void FeedPointers(const RecordedFrame& frame) const;
    void CheckFrame(const RecordedFrame& frame);
    void NoteDrift(std::string what);

    const Recording& recording_;
    bool ownsScreen_;
    size_t next_ = 0;              // the entry of the next frame
    long long playedOfNext_ = 0;   // its frames played, when it is a run
    long long framesPlayed_ = 0;
    const RecordedFrame* playing_ = nullptr;  // the frame being stepped
    std::uint32_t adsHeard_ = 0;              // of the frame being stepped
    long long secondsChecked_ = 0;
    long long matchedThrough_ = 0;  // frames played when the last recorded second matched
    std::optional<Drift> drift_;
    RecordedAdNetwork* recordedAds_ = nullptr;  // the session's network, when it plays recorded ad events
    engine::Connection adEvents_;  // last: it ends before the state its handler reads
};

}  // namespace replay
