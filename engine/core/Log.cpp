/*
 * Sends each admitted line to one shared spdlog logger and, while a LogCapture lives, to that as
 * well. Write is where the levels meet: the active LogLimit decides first, then the capture
 * records, then the sinks write. The limit and the capture register in two global pointers on
 * construction and withdraw on destruction, so they work as scoped objects.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {
namespace {

LogCapture* g_capture = nullptr;
LogLimit* g_limit = nullptr;

std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        // The console sink must stay first in the list, because SetConsoleEnabled finds it with
        // front().
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("game", console);
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        l->set_level(spdlog::level::info);
        l->flush_on(spdlog::level::info);  // lines are rare; a killed run keeps its last ones
        return l;
    }();
    return logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

// The desktop's alone (the browser's build has no exceptions and writes no log file).
void Log::OpenFile(const std::filesystem::path& file) {
#if __cpp_exceptions
    try {
        // Rotating on open keeps the runs before this one: the run that went wrong is rarely the last.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), kMaxFileBytes,
                                                                            kKeptFiles, true);
        // Set on this sink alone, so the file gets the date while the console keeps its shorter
        // pattern.
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        Logger()->sinks().push_back(std::move(sink));
    } catch (const spdlog::spdlog_ex& e) {
        Error("cannot open the log file {0}: {1}", file.string(), e.what());
    }
#else
    Error("no log file in this build: {0}", file.string());
#endif
}

void Log::SetConsoleEnabled(bool enabled) {
    Logger()->sinks().front()->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

void Log::Write(LogLevel level, std::string_view message) {
    // Comes before the capture, so a line that is only counted shows up in neither the capture nor
    // the sinks.
    if (g_limit && !g_limit->Admits(level)) return;
    if (g_capture) g_capture->lines_.push_back({level, std::string(message)});
    Logger()->log(ToSpd(level), "{}", message);
}

LogLimit::LogLimit(std::string what, std::size_t most) : what_(std::move(what)), most_(most), outer_(g_limit) {
    g_limit = this;
}

LogLimit::~LogLimit() {
    // Restored before the summary, so that line is judged by the outer limit and not refused by
    // this one.
    g_limit = outer_;
    if (seen_ > most_)
        Log::Warning("{0}: {1} warnings and errors in all; the first {2} are above, the other {3} were only counted",
                     what_, seen_, most_, seen_ - most_);
}

// Info passes uncounted. With most_ at 3, the fourth warning raises seen_ to 4 and is refused;
// after ten, the summary speaks of the other 7.
bool LogLimit::Admits(LogLevel level) { return level == LogLevel::Info || ++seen_ <= most_; }

LogCapture::LogCapture() { g_capture = this; }
LogCapture::~LogCapture() { g_capture = nullptr; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
