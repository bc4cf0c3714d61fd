// The balance report: autoplays one headless game per seed (this program again, as child processes,
// two at a time), then writes a Markdown summary of their milestones and waits and an SVG plot of
// gold and total tentacle weight over time, milestones marked. For tuning the tables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

struct BalanceRun {
    std::uint32_t seed = 0;
    double wallSeconds = 0;
    nlohmann::json report;  // the run's --report; null when the run failed
};

// Runs the games and writes balance.md and balance.svg into options.out; the exit code for main. Once
// `stopRequested` says so, no run starts, the running ones are asked to quit (SIGTERM) and the
// summary holds the runs that had finished.
int RunBalance(const CommandLine& options, const std::filesystem::path& dataRoot,
               const std::function<bool()>& stopRequested);

// The summary and the plot of finished runs.
std::string BalanceMarkdown(const std::vector<BalanceRun>& runs, double seconds, double adSeconds);
std::string BalanceSvg(const std::vector<BalanceRun>& runs, double seconds);
