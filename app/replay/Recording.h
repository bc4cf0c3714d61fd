// A recording of a session: what it started from (the tables' version, the seed, the length of an
// advertisement, the save or a new game), then frame by frame the frame time and what came from
// outside (pointer presses, releases and drags in reference points, screen sizes, visibility
// changes), what the ad network did, and a checksum of the game's state once every simulated second.
// The text format is described in app/replay/README.md; this is its reader and its line writers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/PointerInput.h"

namespace engine {
class KeyValueStore;
}

namespace replay {

inline constexpr std::string_view kMagic = "tentacle-hole-recording";
inline constexpr int kVersion = 3;  // 2: the checksum holds the scene; 3: as digests kept per node
inline constexpr float kReferenceWidth = 750;  // points across the screen, as the UI is laid out

using SavedValue = std::variant<int, float, std::string>;
using SavedKey = std::pair<std::string, SavedValue>;

struct RecordingStart {
    std::string data;  // DataVersion() of the run
    std::uint32_t seed = 1;
    float adSeconds = 0;
    std::vector<SavedKey> save;  // in key order; empty: a new game
    double cutAt = 0;  // a recording that keeps only its last part: the second it starts at; 0: whole
    bool placementAds = false;  // the ads came from the ad placement API: a replay plays their events back
};

struct PointerRecord {
    engine::PointerPhase phase = engine::PointerPhase::Press;
    engine::Vec2 points{};  // reference points from the screen's top left
};

struct AdRecord {
    engine::AdEvent event = engine::AdEvent::Loaded;
    engine::AdFormat format = engine::AdFormat::Rewarded;
    bool operator==(const AdRecord&) const = default;
};

struct RecordedFrame {
    float seconds = 0;                     // the frame's wall time, as the loop measured it
    long long repeat = 1;                  // a run ("xN"): this many frames of that time, nothing in them
    int screenWidth = 0, screenHeight = 0;  // pixels; 0: as in the frame before
    int visibilityChanges = 0;             // the page or window hidden or shown before the frame
    std::uint32_t firstPointer = 0, pointerCount = 0;  // into Recording::pointers
    std::uint32_t firstAd = 0, adCount = 0;            // into Recording::ads
    std::optional<long long> checkedSecond;            // a checksum after this frame, of that second
    std::uint64_t checksum = 0;
};

// Bounds of what a recording may claim, so that reading it takes memory in proportion to its text and
// every number it feeds the game stays in range.
inline constexpr double kMaxRecordedSeconds = 1e7;       // of game time, frames and ad length alike
inline constexpr long long kMaxRecordedFrames = 10'000'000'000;  // a frame every millisecond of that
inline constexpr int kMaxScreenPixels = 16384;           // across or down

struct Recording {
    RecordingStart start;
    std::vector<RecordedFrame> frames;  // a run of frames is one entry
    long long frameCount = 0;           // frames in all, each run counted out
    std::vector<PointerRecord> pointers;
    std::vector<AdRecord> ads;
    bool ended = false;  // the session closed normally ("end"); false when it was cut off
    int cutLines = 0;    // a torn last line, or lines after the last whole frame, left out

    std::span<const PointerRecord> PointersOf(const RecordedFrame& frame) const {
        return {pointers.data() + frame.firstPointer, frame.pointerCount};
    }
    std::span<const AdRecord> AdsOf(const RecordedFrame& frame) const {
        return {ads.data() + frame.firstAd, frame.adCount};
    }
};

// The recording in `text`, or the reason it cannot be read (its line number and what is wrong). A
// last line without its end of line (the process was killed while writing) is cut, and so is a
// frame whose lines stop half-way.
struct ReadResult {
    std::optional<Recording> recording;
    std::string problem;
};
ReadResult ReadRecording(std::string_view text);
ReadResult ReadRecordingFile(const std::filesystem::path& file);

// The start lines (magic and version up to "frames").
std::string WriteStart(const RecordingStart& start);
// What the save holds now, key by key.
std::vector<SavedKey> CaptureSave(const engine::KeyValueStore& store);
// The version of the tables and settings the game runs on: a hash of their text, 16 hex digits.
std::string DataVersion();

const char* AdEventName(engine::AdEvent event);
const char* AdFormatName(engine::AdFormat format);

}  // namespace replay
