/*
 * Adds the recording options to the command line's parser and, once they are parsed, refuses
 * combinations that contradict each other. The check needs the whole CommandLine filled in,
 * because it weighs these options against the others.
 */
#include "app/replay/RecordingOptions.h"

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"

void AddRecordingOptions(CLI::App& app, RecordingOptions& options) {
    // The parser keeps references to these fields and fills them when it parses, so `options` must
    // outlive it.
    app.add_option("--record", options.record, "Record the session into this file as it runs (for --replay)");
    app.add_option("--replay", options.replay, "Play a recorded session back headless and print the report");
    app.add_flag("--window", options.window,
                 "Play in a window even with --replay (at its recorded speed) or --screenshot (the window's frames)");
}

void CheckRecordingOptions(const CommandLine& options) {
    const RecordingOptions& recording = options.recording;
    if (recording.window && options.headless) throw CLI::ValidationError("--window", "--window and --headless contradict");
    if (!recording.record.empty() && options.balance)
        throw CLI::ValidationError("--record", "--balance runs many sessions; record one at a time");
    // The rules from here on concern only a replay.
    if (recording.replay.empty()) return;
    if (!recording.record.empty()) throw CLI::ValidationError("--replay", "a replay is not recorded again");
    if (options.autoplay || options.seed || options.newGame || !options.save.empty() || options.adSeconds ||
        options.balance)
        throw CLI::ValidationError("--replay", "the recording brings its own seed, save, ad length and taps");
}
