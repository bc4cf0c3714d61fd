/*
 * Turns a running session into text lines, gathered in buffer_ and passed to the sink in batches.
 * BeforeFrame opens a frame and writes the input waiting for it, OnAdEvent adds lines during the
 * step, and AfterFrame adds the checksum when one is due and decides whether to flush. Whatever
 * they write goes after a call to WriteFrameLine, so a frame's "f" line comes first; a frame that
 * ends without one joins the waiting run.
 */
#include "app/replay/SessionRecorder.h"

#include <cmath>

#include "ads/SDKBundle.h"
#include "app/GameSession.h"
#include "app/replay/NumberChars.h"
#include "app/replay/StateChecksum.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerInput.h"

namespace replay {
namespace {

char PhaseLetter(engine::PointerPhase phase) {
    switch (phase) {
        case engine::PointerPhase::Press: return 'p';
        case engine::PointerPhase::Release: return 'r';
        case engine::PointerPhase::Move: return 'm';
    }
    return 'm';
}

}  // namespace

SessionRecorder::SessionRecorder(const RecordingStart& start, std::unique_ptr<RecordingSink> sink)
    : sink_(std::move(sink)), buffer_(std::make_unique<std::array<char, kCapacity>>()) {
    // The start goes past the buffer straight to the sink, so it precedes every frame line.
    sink_->Append(WriteStart(start));
}

SessionRecorder::~SessionRecorder() { Close(); }

void SessionRecorder::Attach(GameSession& session) {
    frameStart_ = session.AddFrameStartObserver([this](float seconds) { BeforeFrame(seconds); });
    frameEnd_ = session.AddFrameEndObserver([this] { AfterFrame(); });
    adEvents_ = SDKBundle::Network().Observe(*this);
}

void SessionRecorder::BeforeFrame(float seconds) {
    if (closed_) return;
    inFrame_ = true;
    frameWritten_ = false;
    frameSeconds_ = seconds;
    // The stored size starts at 0 by 0, so the first frame with a real screen writes its size,
    // which is what a replay's FirstScreen looks for.
    if (engine::Screen::width != screenWidth_ || engine::Screen::height != screenHeight_) {
        screenWidth_ = engine::Screen::width;
        screenHeight_ = engine::Screen::height;
        WriteFrameLine();
        Put("s ");
        PutInteger(screenWidth_);
        Put(" ");
        PutInteger(screenHeight_);
        Put("\n");
    }
    if (pendingVisibilityCount_ > 0) WriteFrameLine();
    for (int i = 0; i < pendingVisibilityCount_; ++i) Put(pendingVisibility_[static_cast<size_t>(i)] ? "v shown\n" : "v hidden\n");
    pendingVisibilityCount_ = 0;
    // Positions are stored relative to the screen's width, so a replay on another size can scale
    // them back. A width of 0 is taken as 1 to avoid dividing by zero.
    const float pointsPerPixel = kReferenceWidth / static_cast<float>(screenWidth_ > 0 ? screenWidth_ : 1);
    for (const engine::PointerEvent& event : engine::PointerInput::Queued()) {
        WriteFrameLine();
        const char line[2] = {PhaseLetter(event.phase), ' '};
        Put({line, 2});
        PutFloat(event.position.x * pointsPerPixel);
        Put(" ");
        PutFloat(event.position.y * pointsPerPixel);
        Put("\n");
    }
}

void SessionRecorder::AfterFrame() {
    if (closed_ || !inFrame_) return;
    inFrame_ = false;
    // At most one checksum is written per frame. If nextSecond_ is 5 and a long frame ends at 7.2,
    // the line says 5 and the next one is due at 8.
    if (engine::Time::time + 1e-9 >= nextSecond_) {
        WriteFrameLine();
        Put("c ");
        PutInteger(static_cast<long long>(nextSecond_));
        Put(" ");
        char digits[16];
        const std::uint64_t checksum = GameStateChecksum();
        // Takes four bits at a time from the top, keeping leading zeros, so the number always has
        // 16 digits.
        for (int i = 15; i >= 0; --i) digits[15 - i] = "0123456789abcdef"[(checksum >> (4 * i)) & 0xfu];
        Put({digits, 16});
        Put("\n");
        nextSecond_ = std::floor(engine::Time::time + 1e-9) + 1;
    }
    if (!frameWritten_) {  // nothing in it: it joins the run of its time
        // Times are compared exactly, as a replay must step the same values. After three empty
        // frames of one time, an empty frame of another writes the three as one line and starts a
        // new run at 1.
        if (runLength_ > 0 && frameSeconds_ != runSeconds_) WriteRun();
        runSeconds_ = frameSeconds_;
        ++runLength_;
    }
    // The checksum line sets news_ through WriteFrameLine, which brings a flush at each checked
    // second even when no input came.
    if (news_ || used_ >= kFlushAt) Flush();
    news_ = false;
}

void SessionRecorder::OnVisibility(bool shown) {
    // Once eight changes are waiting, further ones are dropped until the next frame takes them.
    if (pendingVisibilityCount_ == static_cast<int>(pendingVisibility_.size())) return;  // a flicker: the first ones tell it
    pendingVisibility_[static_cast<size_t>(pendingVisibilityCount_++)] = shown;
}

void SessionRecorder::OnAdEvent(engine::AdEvent event, engine::AdFormat format) {
    if (closed_ || !inFrame_) return;  // only inside a frame, where its replay hears it too
    WriteFrameLine();
    Put("a ");
    Put(AdEventName(event));
    Put(" ");
    Put(AdFormatName(format));
    Put("\n");
}

void SessionRecorder::Close() {
    if (closed_) return;
    // Frames still waiting in a run are in neither the buffer nor the sink, so they must be
    // written before "end".
    WriteRun();
    Put("end\n");
    Flush();
    closed_ = true;
    frameStart_.Disconnect();
    frameEnd_.Disconnect();
    adEvents_.Disconnect();
    sink_->Close();
}

void SessionRecorder::WriteFrameLine() {
    news_ = true;
    if (frameWritten_) return;
    frameWritten_ = true;
    // The waiting run holds earlier frames, so its line must go out before this frame's to keep
    // the playing order.
    WriteRun();
    Put("f ");
    PutFloat(frameSeconds_);
    Put("\n");
}

// "f 0.016666668 x59": that many frames of that time with nothing else in them.
void SessionRecorder::WriteRun() {
    if (runLength_ == 0) return;
    Put("f ");
    PutFloat(runSeconds_);
    if (runLength_ > 1) {
        Put(" x");
        PutInteger(runLength_);
    }
    Put("\n");
    runLength_ = 0;
}

void SessionRecorder::Put(std::string_view text) {
    // Flushing makes room only up to kCapacity, so a single text must not be longer than that.
    if (used_ + text.size() > kCapacity) Flush();
    text.copy(buffer_->data() + used_, text.size());
    used_ += text.size();
}

void SessionRecorder::PutFloat(float value) {
    char text[32];
    Put({text, static_cast<size_t>(WriteFloat(text, value) - text)});
}

template <class Integer>
void SessionRecorder::PutInteger(Integer value, int base) {
    char text[24];
    Put({text, static_cast<size_t>(WriteInteger(text, value, base) - text)});
}

void SessionRecorder::Flush() {
    if (used_ == 0) return;
    sink_->Append({buffer_->data(), used_});
    used_ = 0;
}

}  // namespace replay
