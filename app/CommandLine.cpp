#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CLI::App app{"A black hole in a road, tentacles and gold: an idle game."};
    CommandLine options;
    app.add_flag("--headless", options.headless, "Run without a display");
    app.add_option("--seconds", options.seconds, "Seconds of game time to run (headless: 60 unless given)")->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", options.autoplay, "Let the built-in player play");
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    app.add_option("--screenshot", shotFiles, "Render offscreen and write this PNG (repeat with --at for more)");
    app.add_option("--at", shotTimes, "Game time of the screenshot before it, seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--shots", options.shotsDir, "Render offscreen a series of PNGs into this folder");
    app.add_option("--every", options.every, "Seconds of game time between the series' PNGs")->check(CLI::PositiveNumber);
    app.add_option("--save", options.save, "Save file to use instead of the user's data folder");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_flag("--new-game", options.newGame, "Keep the old save aside (the three newest are kept) and start a new game");
    app.add_flag("--report", options.report, "Print a JSON report of the game state at the end");
    app.add_option("--data", options.data, "Data folder to load the game from")->check(CLI::ExistingDirectory);
    app.add_option("--ad-seconds", options.adSeconds, "Length of an advertisement, seconds (0 headless, 5 in the window)")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
        if (!shotTimes.empty() && shotTimes.size() != shotFiles.size())
            throw CLI::ValidationError("--at", "give one --at T to each --screenshot FILE, or none (the first frame)");
        if (options.shotsDir.empty() != (options.every == 0))
            throw CLI::ValidationError("--shots", "--shots DIR and --every T go together");
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, app.exit(error)};
    }
    for (size_t i = 0; i < shotFiles.size(); ++i)
        options.screenshots.push_back({shotFiles[i], i < shotTimes.size() ? shotTimes[i] : 0});
    return {options, 0};
}
