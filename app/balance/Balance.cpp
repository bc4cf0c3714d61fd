/*
 * Plays one game per seed in child processes and turns their JSON reports into a Markdown summary
 * and an SVG plot. RunBalance fills the child slots, waits for a child to end, reads its
 * report.json into the matching BalanceRun and fills the slot again. A null report marks a run
 * without a result, and the writers test for it before they look inside. Both writers take their
 * milestones through MilestoneTimes and OrderedNames, so the table and the plot agree on times and
 * order.
 */
#include "app/balance/Balance.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that a child gets the same
// environment.
extern char** environ;

namespace {

constexpr int kParallelRuns = 2;  // the machine is shared; two games at a time
// Used for the children's arguments and again for the summary, so the two must come from the same
// constants.
constexpr double kDefaultSeconds = 7200, kDefaultAdSeconds = 30;
using Clock = std::chrono::steady_clock;

// A running game. `run` is its index in the list of runs, and the steady clock keeps a change of
// the system time out of the measured length.
struct Child {
    pid_t pid = 0;
    size_t run = 0;
    Clock::time_point started;
};

// Seed 7 gives out/runs/seed-7. The child's output and the later read of report.json both rely on
// this path.
std::filesystem::path RunFolder(const std::filesystem::path& out, std::uint32_t seed) {
    return out / "runs" / ("seed-" + std::to_string(seed));
}

// Starts args[0] with standard output going to report.json and standard error to stderr.txt in
// `folder`, which must already exist. Returns nothing when the start fails, so the caller has no
// child to wait for.
std::optional<Child> Spawn(const std::vector<std::string>& args, const std::filesystem::path& folder, size_t run) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (folder / "report.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers borrow from `args`, which outlives the call. The list has to end in a null
    // pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value, not errno, and argv[0] is taken as a path, with no
    // search of PATH.
    const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (error != 0) {
        engine::Log::Error("balance: could not start {0}: {1}", argv[0], std::strerror(error));
        return std::nullopt;
    }
    return Child{pid, run, Clock::now()};
}

nlohmann::json ReadReport(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions off, an empty or broken file gives a discarded value instead of a throw, so
    // one bad run cannot end the whole report.
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.is_object()) {
        engine::Log::Error("balance: {0} holds no report", file.string());
        return nullptr;
    }
    return report;
}

// The ad length is passed even when it is the default, since a headless game without it would use
// 0 s. Each folder has its own save, so games running side by side do not share one.
std::vector<std::string> ChildArgs(const CommandLine& options, const std::filesystem::path& dataRoot,
                                   std::uint32_t seed, const std::filesystem::path& folder) {
    std::error_code error;
    // The path of the running program on Linux. If it cannot be resolved it stays empty, and Spawn
    // then logs that the start failed.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    return {self.string(), "--headless", "--autoplay", "--quiet", "--new-game", "--report",
            "--seconds", std::to_string(options.seconds.value_or(kDefaultSeconds)),
            "--seed", std::to_string(seed),
            "--ad-seconds", std::to_string(options.adSeconds.value_or(kDefaultAdSeconds)),
            "--save", (folder / "save.db").string(), "--data", dataRoot.string()};
}

// Milestone name -> the times the runs reached it.
std::map<std::string, std::vector<double>> MilestoneTimes(const std::vector<BalanceRun>& runs) {
    // A run adds a time only for milestones it reached, so a list's size is the number of runs
    // that got there and no list is empty. A report that is not null must hold stats and
    // milestones, as a const lookup cannot create them.
    std::map<std::string, std::vector<double>> times;
    for (const BalanceRun& run : runs) {
        if (run.report.is_null()) continue;
        for (const auto& [name, seconds] : run.report["stats"]["milestones"].items())
            times[name].push_back(seconds.get<double>());
    }
    // Median needs sorted input, and the table reads the minimum and maximum from the two ends.
    for (auto& [name, list] : times) std::sort(list.begin(), list.end());
    return times;
}

// For 10, 20, 30, 40 this is (20 + 30) / 2 = 25; for three values it is the one at index 1.
double Median(const std::vector<double>& sorted) {
    if (sorted.empty()) return 0;
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

std::string Minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds / 60);
    return text;
}

// The dash keeps a milestone that was not reached apart from one reached at 0.0 minutes.
std::string MilestoneCell(const nlohmann::json& milestones, const char* name) {
    return milestones.contains(name) ? Minutes(milestones[name].get<double>()) : "-";
}

// Milestones in the order a player meets them: first purchases, then the worlds by number.
std::vector<std::string> OrderedNames(const std::map<std::string, std::vector<double>>& times) {
    std::vector<std::string> names;
    for (const auto& [name, list] : times) names.push_back(name);
    // The order follows from the median times alone: a milestone with a median of 300 s comes
    // before one with 900 s, whatever their names.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return Median(times.at(a)) < Median(times.at(b));
    });
    return names;
}

}  // namespace

std::string BalanceMarkdown(const std::vector<BalanceRun>& runs, double seconds, double adSeconds) {
    std::ostringstream md;
    const auto times = MilestoneTimes(runs);
    int finished = 0;
    for (const BalanceRun& run : runs) finished += run.report.is_null() ? 0 : 1;
    md << "# Balance\n\n" << finished << " of " << runs.size() << " autoplayed runs of " << Minutes(seconds)
       << " minutes each, advertisements of " << adSeconds << " s.\n\n";
    md << "## Milestones (minutes of play)\n\n| milestone | runs | median | min | max |\n|---|---|---|---|---|\n";
    for (const std::string& name : OrderedNames(times)) {
        const auto& list = times.at(name);
        md << "| " << name << " | " << list.size() << " | " << Minutes(Median(list)) << " | " << Minutes(list.front())
           << " | " << Minutes(list.back()) << " |\n";
    }
    std::vector<double> waits;
    int world2InWindow = 0, world3InTime = 0;
    for (const BalanceRun& run : runs) {
        if (run.report.is_null()) continue;
        const nlohmann::json& stats = run.report["stats"];
        waits.push_back(stats.value("longestWaitSeconds", 0.0));
        const nlohmann::json& m = stats["milestones"];
        // Times are in seconds and both ends count, so 1200 and 2400 are inside the window. A
        // finished run that did not reach world 2 adds nothing here but stays in the total it is
        // compared with.
        if (m.contains("world2") && m["world2"] >= 20 * 60 && m["world2"] <= 40 * 60) ++world2InWindow;
        if (m.contains("world3") && m["world3"] <= 120 * 60) ++world3InTime;
    }
    std::sort(waits.begin(), waits.end());
    md << "\n## Targets\n\n"
       << "- world 2 reached in 20 to 40 minutes: " << world2InWindow << " of " << finished << " runs\n"
       << "- world 3 reached within two hours: " << world3InTime << " of " << finished << " runs\n"
       << "- longest stretch without a purchase: median " << Minutes(Median(waits)) << " min, worst "
       << Minutes(waits.empty() ? 0 : waits.back()) << " min (target: at most 3)\n";
    md << "\n## Runs\n\n| seed | world | first Merge | first Income | first Expand | world 2 | world 3 | longest wait | "
          "purchases | merges | ads | interstitials | catches | gold earned | wall s |\n"
          "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const BalanceRun& run : runs) {
        if (run.report.is_null()) {
            md << "| " << run.seed << " | failed |||||||||||||\n";
            continue;
        }
        const nlohmann::json& stats = run.report["stats"];
        const nlohmann::json& m = stats["milestones"];
        char wall[32], gold[32];
        std::snprintf(wall, sizeof wall, "%.1f", run.wallSeconds);
        // Three significant digits keep the column narrow: 1234567 prints as 1.23e+06.
        std::snprintf(gold, sizeof gold, "%.3g", stats.value("goldEarned", 0.0));
        md << "| " << run.seed << " | " << run.report.value("currentWorldID", 0) << " | "
           << MilestoneCell(m, "firstMerge") << " | " << MilestoneCell(m, "firstIncome") << " | "
           << MilestoneCell(m, "firstExpand") << " | " << MilestoneCell(m, "world2") << " | "
           << MilestoneCell(m, "world3") << " | " << Minutes(stats.value("longestWaitSeconds", 0.0)) << " | "
           << stats.value("purchases", 0) << " | " << stats.value("merges", 0) << " | " << stats.value("adsWatched", 0)
           << " | " << stats.value("interstitials", 0) << " | " << stats.value("catches", 0) << " | " << gold
           << " | " << wall << " |\n";
    }
    // The link is relative, so the plot has to lie in the same folder as the Markdown file.
    md << "\n![gold and tentacle weight](balance.svg)\n";
    return md.str();
}

std::string BalanceSvg(const std::vector<BalanceRun>& runs, double seconds) {
    constexpr double kWidth = 960, kHeight = 540, kLeft = 70, kRight = 70, kTop = 40, kBottom = 50;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // These lower bounds keep the scales from dividing by zero when the timelines are empty or
    // hold only zeros.
    double maxLogGold = 1, maxWeight = 10;
    for (const BalanceRun& run : runs)
        if (!run.report.is_null())
            for (const auto& s : run.report["timeline"]) {
                maxLogGold = std::max(maxLogGold, std::log10(std::max(1.0, s.value("gold", 0.0))));
                maxWeight = std::max(maxWeight, s.value("weight", 0.0));
            }
    // Rounding up keeps the highest point inside the frame and the axis ends round: gold of 500000
    // has a logarithm of about 5.7, so the axis ends at 1e6, and a weight of 230 gives 300.
    maxLogGold = std::ceil(maxLogGold);
    maxWeight = std::ceil(maxWeight / 100) * 100;
    // The plot area is 820 by 450, and y grows downwards in SVG, hence the "1 -". At 3600 of 7200
    // s, x is 70 + 410 = 480; gold of 1000 on an axis up to 1e6 gives y = 40 + 225 = 265. Gold
    // below 1 is drawn as 1, on the bottom line, because the logarithm of 0 is not finite.
    const auto x = [&](double t) { return kLeft + plotW * t / std::max(1.0, seconds); };
    const auto yGold = [&](double g) { return kTop + plotH * (1 - std::log10(std::max(1.0, g)) / maxLogGold); };
    const auto yWeight = [&](double w) { return kTop + plotH * (1 - w / maxWeight); };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << kLeft << "\" y=\"24\" font-size=\"15\">Gold (log scale, blue) and total tentacle weight "
        << "(orange) over minutes of play, one line per seed</text>\n";
    for (int decade = 0; decade <= maxLogGold; ++decade) {
        const double y = yGold(std::pow(10.0, decade));
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + plotW << "\" y1=\"" << y << "\" y2=\"" << y
            << "\" stroke=\"#e6e6e6\"/><text x=\"" << kLeft - 8 << "\" y=\"" << y + 4
            << "\" text-anchor=\"end\" fill=\"#1f5fa8\">1e" << decade << "</text>\n";
    }
    for (int i = 0; i <= 4; ++i) {
        const double w = maxWeight * i / 4;
        svg << "<text x=\"" << kLeft + plotW + 8 << "\" y=\"" << yWeight(w) + 4 << "\" fill=\"#c8641e\">" << w
            << "</text>\n";
    }
    // A two-hour run is labelled every 15 minutes from 0 to 120; exactly one hour still gets the
    // 5-minute step.
    const int stepMinutes = seconds > 4 * 3600 ? 60 : seconds > 3600 ? 15 : 5;
    for (int minute = 0; minute * 60 <= seconds; minute += stepMinutes)
        svg << "<text x=\"" << x(minute * 60.0) << "\" y=\"" << kTop + plotH + 18 << "\" text-anchor=\"middle\">"
            << minute << "</text>\n";
    svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 10 << "\" text-anchor=\"middle\">minutes</text>\n";
    for (const BalanceRun& run : runs) {
        if (run.report.is_null()) continue;
        std::ostringstream gold, weight;
        for (const auto& s : run.report["timeline"]) {
            const double t = s.value("seconds", 0.0);
            gold << x(t) << ',' << yGold(s.value("gold", 0.0)) << ' ';
            weight << x(t) << ',' << yWeight(s.value("weight", 0.0)) << ' ';
        }
        svg << "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-opacity=\"0.35\" points=\"" << gold.str() << "\"/>\n"
            << "<polyline fill=\"none\" stroke=\"#c8641e\" stroke-opacity=\"0.35\" points=\"" << weight.str() << "\"/>\n";
    }
    const auto times = MilestoneTimes(runs);
    int row = 0;
    for (const std::string& name : OrderedNames(times)) {
        const double t = Median(times.at(name));
        // Labels cycle through four heights, 54, 68, 82 and 96, then 54 again, so that neighbours
        // close in time do not share a row.
        svg << "<line x1=\"" << x(t) << "\" x2=\"" << x(t) << "\" y1=\"" << kTop << "\" y2=\"" << kTop + plotH
            << "\" stroke=\"#444\" stroke-dasharray=\"4 3\"/><text x=\"" << x(t) + 3 << "\" y=\""
            << kTop + 14 + 14 * (row++ % 4) << "\" fill=\"#333\">" << name << " " << Minutes(t) << "</text>\n";
    }
    svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#888\"/>\n</svg>\n";
    return svg.str();
}

namespace {

// The folder where the runs go, made when missing; false (logged) when it cannot be written.
bool MakeRunFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories reports no error for a folder that already exists, so write access is
    // tested separately. errno is read before another call can change it.
    if (!error && ::access(folder.c_str(), W_OK) != 0) error = std::error_code(errno, std::generic_category());
    if (!error) return true;
    engine::Log::Error("balance: the folder {0} cannot be written ({1})", folder.string(), error.message());
    return false;
}

// Waits for one child to end, looking again for a quit request every few milliseconds.
pid_t WaitForChild(int& status, const std::function<bool()>& stopRequested) {
    for (;;) {
        // waitpid gives 0 while the children are all still running, so 0 is returned only on a
        // quit request; a pid or -1 goes back at once.
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done != 0 || stopRequested()) return done;
        ::usleep(20'000);
    }
}

}  // namespace

int RunBalance(const CommandLine& options, const std::filesystem::path& dataRoot,
               const std::function<bool()>& stopRequested) {
    const std::filesystem::path out = options.out;
    // Tested first, so an output folder that cannot be written ends the command with 2 before a
    // game is played.
    if (!MakeRunFolder(out / "runs")) return 2;
    std::vector<BalanceRun> runs;
    // Each run starts with a null report, and only a report read back successfully changes that.
    for (const std::uint32_t seed : options.seeds) runs.push_back({seed, 0, nullptr});
    std::vector<Child> children;
    size_t next = 0;
    bool stopping = false;
    while (next < runs.size() || !children.empty()) {
        while (!stopping && next < runs.size() && children.size() < kParallelRuns) {
            const std::filesystem::path folder = RunFolder(out, runs[next].seed);
            if (MakeRunFolder(folder)) {
                if (auto child = Spawn(ChildArgs(options, dataRoot, runs[next].seed, folder), folder, next))
                    children.push_back(*child);
            }
            // Moves on even when the folder or the start failed, so a seed is tried once and its
            // report stays null.
            ++next;
        }
        // After a quit request some seeds may not have been started; without this the outer
        // condition would stay true with no child to wait for.
        if (children.empty()) break;
        int status = 0;
        const pid_t done = WaitForChild(status, stopRequested);
        // The flag makes the signal go out once, and it also closes the start loop above.
        if (!stopping && stopRequested()) {
            stopping = true;
            engine::Log::Info("balance: stopping; the {0} running games are asked to quit", children.size());
            for (const Child& running : children) ::kill(running.pid, SIGTERM);
        }
        const auto child = std::find_if(children.begin(), children.end(), [&](const Child& c) { return c.pid == done; });
        // A result of 0 matches no child, since their pids are positive, and the loop waits again.
        if (child == children.end()) continue;
        BalanceRun& run = runs[child->run];
        run.wallSeconds = std::chrono::duration<double>(Clock::now() - child->started).count();
        // A report counts only with exit code 0: a game that could not keep its whole save exits
        // with 4 and is treated as failed. The logged status is the raw wait value, in which exit
        // code 4 shows as 1024 on Linux.
        if (!stopping && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            run.report = ReadReport(RunFolder(out, run.seed) / "report.json");
        else if (!stopping)
            engine::Log::Error("balance: the run of seed {0} failed (status {1})", run.seed, status);
        std::fprintf(stderr, "balance: seed %u %s in %.1f s\n", run.seed, stopping ? "stopped" : "done",
                     run.wallSeconds);
        children.erase(child);
    }
    const double seconds = options.seconds.value_or(kDefaultSeconds);
    // Written after a quit request too, from the reports read so far. One run without a report is
    // enough to make the exit code 1.
    std::ofstream(out / "balance.md") << BalanceMarkdown(runs, seconds, options.adSeconds.value_or(kDefaultAdSeconds));
    std::ofstream(out / "balance.svg") << BalanceSvg(runs, seconds);
    engine::Log::Info("balance: {0} and {1} written", (out / "balance.md").string(), (out / "balance.svg").string());
    const bool allFinished =
        std::all_of(runs.begin(), runs.end(), [](const BalanceRun& run) { return !run.report.is_null(); });
    return allFinished ? 0 : 1;
}
