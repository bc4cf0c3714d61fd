// The command line's recording options: --record FILE, --replay FILE and --window (a replay, or
// pictures, in a window).
// Kept apart from the rest of the command line, which only adds them and checks them.
#pragma once

#include <string>

namespace CLI {
class App;
}
struct CommandLine;

struct RecordingOptions {
    std::string record;   // --record FILE: write the session into FILE as it runs
    std::string replay;   // --replay FILE: play FILE back (headless unless --window), then report
    bool window = false;  // --window: in a window even when replaying or taking pictures
};

void AddRecordingOptions(CLI::App& app, RecordingOptions& options);
// Throws CLI::ValidationError for options that do not go together.
void CheckRecordingOptions(const CommandLine& options);
