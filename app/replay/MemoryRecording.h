// A recording kept in memory (the browser's), the last 30 minutes of it. Older frames are dropped a
// hand-over at a time, and the text then says from which second it runs ("cut"): a developer reads
// what the player did in it, but only a whole session replays.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "app/replay/SessionRecorder.h"

namespace replay {

class MemoryRecording final : public RecordingSink {
public:
    static constexpr double kKeptSeconds = 30 * 60;

    void Append(std::string_view lines) override;
    // The recording as a file would hold it.
    std::string Text() const;

private:
    struct Chunk {
        double seconds;  // game time when it was handed over
        std::string lines;
    };
    std::string start_;  // the first hand-over: the start lines, up to "frames"
    std::deque<Chunk> chunks_;
    double cutAt_ = 0;  // frames before this second were dropped; 0: none
};

}  // namespace replay
