/*
 * Keeps the first non-empty hand-over for good and later ones within a time window, and joins them
 * when the text is asked for.
 */
#include "app/replay/MemoryRecording.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace replay {

void MemoryRecording::Append(std::string_view lines) {
    if (start_.empty()) {
        start_ = lines;
        return;
    }
    const double now = engine::Time::time;
    chunks_.push_back({now, std::string(lines)});
    // A chunk from 100 s goes once the time passes 1900 s; the newest always stays.
    while (chunks_.size() > 1 && now - chunks_.front().seconds > kKeptSeconds) {
        cutAt_ = chunks_.front().seconds;
        chunks_.pop_front();
    }
}

std::string MemoryRecording::Text() const {
    constexpr std::string_view kFrames = "frames\n";
    std::string text = start_;
    // The cut line goes in before the closing "frames" line.
    if (cutAt_ > 0 && text.ends_with(kFrames)) {
        text.resize(text.size() - kFrames.size());
        text += fmt::format("cut {0:.3f}\n", cutAt_);
        text += kFrames;
    }
    for (const Chunk& chunk : chunks_) text += chunk.lines;
    return text;
}

}  // namespace replay
