// Records a running session into a recording (app/replay/Recording.h): the start when made, then
// per frame its time, the screen size when it changes, the pointer events waiting for the frame (in
// reference points), visibility changes, the ad network's events and, once every simulated second,
// the game state's checksum. A run of frames of one time with nothing else in them is one line.
// Lines collect in a buffer of its own and go to the sink once a second and with every frame that
// brought input or an ad event, so a killed process loses at most a second of frames in which
// nothing came in. A steady frame allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "app/replay/Recording.h"
#include "engine/services/AdNetwork.h"

class GameSession;

namespace replay {

// Where the lines go: a file appended to as the game runs (RecordingFile.h), or the page (the browser).
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    virtual void Append(std::string_view lines) = 0;
    virtual void Close() {}
};

class SessionRecorder final : public engine::AdNetworkObserver {
public:
    SessionRecorder(const RecordingStart& start, std::unique_ptr<RecordingSink> sink);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Hears the session's frames and its ad network from now on, until it closes or ends; either
    // the session or the recorder may end first.
    void Attach(GameSession& session);
    void BeforeFrame(float seconds);
    void AfterFrame();
    void OnVisibility(bool shown);  // between frames: it goes with the next frame
    void OnAdEvent(engine::AdEvent event, engine::AdFormat format) override;
    // Writes "end" (the session closed normally) and hands everything to the sink; then records nothing.
    void Close();

private:
    static constexpr size_t kCapacity = 64 * 1024;
    static constexpr size_t kFlushAt = kCapacity - 4 * 1024;  // room for one more frame of any size

    void Put(std::string_view text);
    void PutFloat(float value);
    template <class Integer>
    void PutInteger(Integer value, int base = 10);
    void WriteFrameLine();  // the frame under way, after the run before it
    void WriteRun();
    void Flush();

    std::unique_ptr<RecordingSink> sink_;
    std::unique_ptr<std::array<char, kCapacity>> buffer_;
    size_t used_ = 0;
    bool inFrame_ = false;
    bool frameWritten_ = false;  // the frame under way has its "f" line
    bool news_ = false;          // this frame brought something besides its time
    float frameSeconds_ = 0;
    float runSeconds_ = 0;  // frames with nothing in them, not written yet: their time and count
    long long runLength_ = 0;
    bool closed_ = false;
    int screenWidth_ = 0, screenHeight_ = 0;
    double nextSecond_ = 1;
    std::array<bool, 8> pendingVisibility_{};  // shown or hidden, in order, since the last frame
    int pendingVisibilityCount_ = 0;
    engine::Connection frameStart_, frameEnd_, adEvents_;  // last: they end before what they write
};

}  // namespace replay
