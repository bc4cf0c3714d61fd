// The program's command line: what to run (window, headless, offscreen screenshot), for how long,
// with which save, seed and data. Parsed once in main().
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Bounds of the numbers the options take, so that every loop over them ends and a count of frames of
// them fits (README's option table gives them).
inline constexpr double kMaxGameSeconds = 1e7;  // --seconds, --at, --every, --ad-seconds: some 115 days
inline constexpr double kMinEverySeconds = 0.01;
inline constexpr int kMaxSeriesShots = 10000;    // pictures of one --shots series
inline constexpr double kDefaultRunSeconds = 60;  // headless, and the end of a --shots series
#include "app/replay/RecordingOptions.h"

struct Screenshot {
    std::string file;  // PNG to write
    double at = 0;     // game time of the frame, seconds
};

struct CommandLine {
    bool headless = false;
    std::optional<double> seconds;  // game time to run; unset: until the window closes
    bool autoplay = false;
    std::vector<Screenshot> screenshots;  // in the order given; --shots adds its series
    std::string shotsDir;           // --shots: a series of PNGs in this folder
    double every = 0;               // --every: seconds between the series' pictures
    std::string save;               // store file; empty: the user's data folder
    std::optional<std::uint32_t> seed;
    bool newGame = false;           // keep the old save aside and start fresh
    bool report = false;            // print a JSON snapshot of the game at the end
    std::string data;               // data folder; empty: the installed or source data/
    std::optional<double> adSeconds;  // length of an advertisement; unset: 0 headless, 5 in the window
    bool quiet = false;               // no progress line per simulated minute
    bool balance = false;             // --balance: autoplayed runs of several seeds and their summary
    std::vector<std::uint32_t> seeds; // --seeds 1..20 (or 1,4,9) for --balance
    std::string out;                  // --out DIR: where --balance writes its runs and summary
    RecordingOptions recording;       // --record, --replay, --window
};

// Returns the options, or the exit code when the program should stop at once (help, bad input).
struct ParsedCommandLine {
    std::optional<CommandLine> options;
    int exitCode = 0;
};
ParsedCommandLine ParseCommandLine(int argc, char** argv);
// The output option (--screenshot, --shots, --record, --out) whose path is `saveFile` or one of its
// files (its journals, its lock), as "--record FILE"; empty when none is. Writing there would destroy
// the save.
std::string OutputOverTheSave(const CommandLine& options, const std::filesystem::path& saveFile);
// "1..20" or "1,4,9"; empty when the text is neither.
std::vector<std::uint32_t> ParseSeeds(std::string_view text);
