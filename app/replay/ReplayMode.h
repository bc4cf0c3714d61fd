// The program's recording and replay: a recorder started on the session that main() runs, and the
// whole --replay run (its own session on the recorded save, headless, offscreen or in a window).
#pragma once

#include <filesystem>
#include <memory>

#include "app/replay/SessionRecorder.h"

struct CommandLine;
class GameSession;

namespace replay {

// Records `session` into `file` from its first frame on; nullptr (logged) when the file cannot be
// made. `save` is what the store held before the session started.
std::unique_ptr<SessionRecorder> StartRecording(const std::filesystem::path& file, GameSession& session,
                                                std::uint32_t seed, float adSeconds, std::vector<SavedKey> save);

// Plays options.recording.replay back and prints the report; 0 when it matched to its end, 3 when it
// drifted, 2 when the recording cannot be read, 1 when a picture or the window failed.
int RunReplay(const CommandLine& options, const std::filesystem::path& dataRoot);

}  // namespace replay
