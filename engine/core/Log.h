// The one log of the process: info, warning and error lines to the console and, once opened, a file.
// Messages use positional placeholders ("{0}"). LogCapture records lines so tests can assert on them.
#pragma once

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    // Adds a file sink next to the console, after moving the earlier runs' files up by one
    // ("game.log" becomes "game.1.log", ...; kKeptFiles of them are kept, each of at most
    // kMaxFileBytes, and a run that writes more starts the next one). Call once at start-up, only
    // in the copy of the game that owns the folder; a file that cannot be opened is reported and
    // the console keeps working.
    static void OpenFile(const std::filesystem::path& file);
    static constexpr std::size_t kMaxFileBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kKeptFiles = 4;
    static void SetConsoleEnabled(bool enabled);

    template <class... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
    }
    static void Write(LogLevel level, std::string_view message);
};

// While it lives, at most `most` warning and error lines are written; the others are only counted, and
// when it goes one line says how many there were. For work a damaged file can make report a fault per
// row without end (a table of millions of bad rows). Nestable: the innermost one counts.
class LogLimit {
public:
    LogLimit(std::string what, std::size_t most);
    ~LogLimit();
    LogLimit(const LogLimit&) = delete;
    LogLimit& operator=(const LogLimit&) = delete;

private:
    friend class Log;
    bool Admits(LogLevel level);

    std::string what_;
    std::size_t most_, seen_ = 0;
    LogLimit* outer_;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line logged while it lives. Not nestable: one capture at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;              // some line contains text
    bool Has(LogLevel level, std::string_view text) const;   // some line of that level equals text
    int Count(std::string_view text) const;                  // lines that contain text
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
