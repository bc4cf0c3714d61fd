#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    CLI::App app{"A black hole in a road, tentacles and gold: an idle game."};
    CommandLine options;
    app.add_flag("--headless", options.headless, "Run without a display");
    app.add_option("--seconds", options.seconds, "Seconds of game time to run (headless: 60 unless given)")->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", options.autoplay, "Let the built-in player play");
    app.add_option("--screenshot", options.screenshot, "Render offscreen and write this PNG");
    app.add_option("--at", options.at, "Game time of the screenshot, seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--save", options.save, "Save file to use instead of the user's data folder");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_flag("--new-game", options.newGame, "Keep the old save aside (the three newest are kept) and start a new game");
    app.add_flag("--report", options.report, "Print a JSON report of the game state at the end");
    app.add_option("--data", options.data, "Data folder to load the game from")->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, app.exit(error)};
    }
    return {options, 0};
}
