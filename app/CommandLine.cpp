/*
 * Turns the program's arguments into a CommandLine in two stages. Validators attached to single
 * options run while CLI11 parses; rules that join several options run afterwards, on the filled
 * values. Both stages report by throwing a CLI11 parse error, so one catch block turns a bad
 * value, a broken combination or a request for help into an exit code. The check that no output
 * lands on the save can also be called from outside, with another save path.
 */
#include "app/CommandLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace {

// Seconds of game time: a finite number from `least` (or above it, unless `leastAllowed`) up to
// kMaxGameSeconds. Checked on the text, before CLI11 converts it.
CLI::Validator Seconds(double least, bool leastAllowed = true) {
    // Captures by value, because the validator keeps this function after Seconds has returned.
    const auto check = [=](const std::string& text) -> std::string {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up, so "5s" fails at the "s". The finite check is needed
        // because from_chars also reads "inf" and "nan".
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            return fmt::format("{0} is not a number of seconds", text);
        // Both ends belong to the range by default: with a least of 0, "0" and "1e7" pass and "-1"
        // does not.
        if (value < least || (value == least && !leastAllowed) || value > kMaxGameSeconds)
            return fmt::format("{0} is outside {1}{2} to {3} seconds", text, leastAllowed ? "" : "above ", least,
                               kMaxGameSeconds);
        // For CLI11 an empty string means the value is accepted; other text is the error message.
        return {};
    };
    return CLI::Validator(check, "SECONDS");
}

// The same file however it is spelled (relative, through "..", a link) once it exists.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // Works for files not written yet, since only the part of the path that exists has to resolve.
    if (std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec)) return true;
    // Catches two names of one existing file that resolve differently, such as hard links. An
    // error here counts as not the same.
    return std::filesystem::equivalent(a, b, ec);
}

// A save is one file; where its folder is missing, a typing error would play on a save no later run
// finds, so the folder must be there already.
void CheckSavePath(const CLI::App& app, const CommandLine& options) {
    // Asks whether the option was given, since an empty options.save alone could also mean that it
    // was left out.
    if (app.count("--save") == 0) return;
    if (options.save.empty()) throw CLI::ValidationError("--save", "give a file name (an empty one is no save)");
    const std::filesystem::path folder = std::filesystem::path(options.save).parent_path();
    std::error_code ec;
    // A bare file name has no parent folder and means the current one, so it passes.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        throw CLI::ValidationError("--save", fmt::format("the folder {0} does not exist", folder.string()));
    if (const std::string output = OutputOverTheSave(options, options.save); !output.empty())
        throw CLI::ValidationError(output, fmt::format("it would write over the save {0}", options.save));
}

}  // namespace

std::string OutputOverTheSave(const CommandLine& options, const std::filesystem::path& saveFile) {
    std::vector<std::pair<const char*, std::string>> outputs;
    for (const Screenshot& shot : options.screenshots) outputs.emplace_back("--screenshot", shot.file);
    // --shots and --out name folders; the folder path itself is compared, not the files that will
    // be written in it.
    outputs.emplace_back("--shots", options.shotsDir);
    outputs.emplace_back("--record", options.recording.record);
    outputs.emplace_back("--out", options.out);
    // Each suffix is added to the full save name: for "a.db" the paths are "a.db", "a.db-wal",
    // "a.db-shm", "a.db.frames" and "a.db.lock". The empty suffix stands for the save itself.
    constexpr std::array<const char*, 5> kSaveFiles{"", "-wal", "-shm", ".frames", ".lock"};
    for (const auto& [option, path] : outputs) {
        if (path.empty()) continue;
        for (const char* suffix : kSaveFiles)
            if (SamePath(path, saveFile.string() + suffix)) return fmt::format("{0} {1}", option, path);
    }
    return {};
}

std::vector<std::uint32_t> ParseSeeds(std::string_view text) {
    const auto number = [](std::string_view part, std::uint32_t& value) {
        // Reading into an unsigned type refuses a minus sign, and a number above 4294967295 comes
        // back as an error.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    std::vector<std::uint32_t> seeds;
    std::uint32_t first = 0, last = 0;
    if (const size_t dots = text.find(".."); dots != std::string_view::npos) {
        // The order is tested before the subtraction, which would wrap around in unsigned numbers.
        // The difference stays below 10000, so "1..10000" gives 10000 seeds and "0..10000" gives
        // none.
        if (!number(text.substr(0, dots), first) || !number(text.substr(dots + 2), last) || last < first ||
            last - first >= 10000)
            return {};
        // Counted in 64 bits: a range ending at the largest seed must end too.
        for (std::uint64_t seed = first; seed <= last; ++seed) seeds.push_back(static_cast<std::uint32_t>(seed));
        return seeds;
    }
    while (!text.empty()) {
        const size_t comma = text.find(',');
        // One part that is no number empties the whole result, as in "1,,4". A comma at the very
        // end is accepted, because the text left after it is empty and ends the loop. Repeated
        // seeds are kept, in the order given.
        if (!number(text.substr(0, comma), first)) return {};
        seeds.push_back(first);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return seeds;
}

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CLI::App app{"A black hole in a road, tentacles and gold: an idle game."};
    CommandLine options;
    app.add_flag("--headless", options.headless, "Run without a display");
    app.add_option("--seconds", options.seconds, "Seconds of game time to run (headless: 60 unless given)")->check(Seconds(0));
    app.add_flag("--autoplay", options.autoplay, "Let the built-in player play");
    // Files and times are collected apart and paired by position after parsing.
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    app.add_option("--screenshot", shotFiles, "Render offscreen and write this PNG (repeat with --at for more)");
    app.add_option("--at", shotTimes, "Game time of the screenshot before it, seconds")->check(Seconds(0));
    app.add_option("--shots", options.shotsDir, "Render offscreen a series of PNGs into this folder");
    app.add_option("--every", options.every, "Seconds of game time between the series' PNGs")->check(Seconds(kMinEverySeconds));
    app.add_option("--save", options.save, "Save file to use instead of the user's data folder");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_flag("--new-game", options.newGame, "Keep the old save aside (the three newest are kept) and start a new game");
    app.add_flag("--report", options.report, "Print a JSON report of the game state at the end");
    app.add_option("--data", options.data, "Data folder to load the game from")->check(CLI::ExistingDirectory);
    app.add_option("--ad-seconds", options.adSeconds, "Length of an advertisement, seconds (0 headless, 5 in the window)")->check(Seconds(0));
    app.add_flag("--quiet", options.quiet, "No progress line per simulated minute on stderr");
    app.add_flag("--balance", options.balance, "Autoplay a headless game per seed (two at a time) and summarise them in --out");
    std::string seeds;
    app.add_option("--seeds", seeds, "Seeds of --balance: a range 1..20 or a list 1,4,9");
    app.add_option("--out", options.out, "Folder for the runs and the summary of --balance");
    AddRecordingOptions(app, options.recording);
    try {
        app.parse(argc, argv);
        if (options.balance) {
            // The text of --seeds is read only with --balance; without that flag it has no effect.
            options.seeds = ParseSeeds(seeds.empty() ? "1..20" : seeds);
            if (options.seeds.empty()) throw CLI::ValidationError("--seeds", "give a range 1..20 or a list 1,4,9");
            if (options.out.empty()) throw CLI::ValidationError("--out", "--balance needs --out DIR");
        }
        if (!shotTimes.empty() && shotTimes.size() != shotFiles.size())
            throw CLI::ValidationError("--at", "give one --at T to each --screenshot FILE, or none (the first frame)");
        // Zero can only mean that --every was not given, as its validator refuses anything under
        // kMinEverySeconds. The two sides differ when just one of the options is there.
        if (options.shotsDir.empty() != (options.every == 0))
            throw CLI::ValidationError("--shots", "--shots DIR and --every T go together");
        // The first test keeps the division away from zero. Without --seconds the default 60
        // counts: --every 0.01 makes about 6000 pictures and passes, while --seconds 200 makes
        // about 20000 and fails.
        if (options.every > 0 && options.seconds.value_or(kDefaultRunSeconds) / options.every > kMaxSeriesShots)
            throw CLI::ValidationError("--every", fmt::format("a series takes at most {0} pictures", kMaxSeriesShots));
        // Must come before CheckSavePath, which looks for the screenshot files in
        // options.screenshots. Without --at each picture gets time 0.
        for (size_t i = 0; i < shotFiles.size(); ++i)
            options.screenshots.push_back({shotFiles[i], i < shotTimes.size() ? shotTimes[i] : 0});
        CheckRecordingOptions(options);
        CheckSavePath(app, options);
    } catch (const CLI::ParseError& error) {
        // Help also arrives here as a parse error. exit prints the help or the message and returns
        // the code, 0 for help; the partly filled options are dropped.
        return {std::nullopt, app.exit(error)};
    }
    return {options, 0};
}
