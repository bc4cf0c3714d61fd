#include "ads/vexa/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vexa {
namespace {

// Lines that cannot be written (a full disk) wait for the next flush, up to this much.
constexpr std::size_t kMaxPending = 1 << 20;

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    CutTornTail();
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) engine::Log::Error("analytics file {0} cannot be opened ({1}); events stay in memory", file_.string(), std::strerror(errno));
}

AnalyticsLog::~AnalyticsLog() {
    Flush();
    if (fd_ >= 0) ::close(fd_);
}

void AnalyticsLog::CustomEvent(std::string_view eventId, const nlohmann::json& arguments) {
    Add(kAnalyticsKind, eventId, arguments);
}

void AnalyticsLog::AppEvent(std::string_view name) { Add(kAppEventKind, name, nlohmann::json::array()); }

int AnalyticsLog::Count(std::string_view kind, std::string_view event) const {
    int count = 0;
    for (const AnalyticsRecord& r : records_) count += r.kind == kind && r.event == event;
    return count;
}

void AnalyticsLog::Add(std::string_view kind, std::string_view event, const nlohmann::json& arguments) {
    AnalyticsRecord& record = records_.emplace_back();
    record.time = engine::Time::time;
    record.kind = kind;
    record.event = event;
    if (arguments.is_array()) record.args = arguments;
    if (fd_ < 0) return;
    const nlohmann::json line = {{"time", record.time}, {"kind", record.kind}, {"event", record.event}, {"args", record.args}};
    // Text that is not UTF-8 is replaced rather than thrown on: a line is always written.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (pending_.size() + text.size() + 1 > kMaxPending) {
        engine::Log::Error("analytics file {0}: {1} bytes wait to be written; event {2} is kept in memory only", file_.string(), pending_.size(), record.event);
        return;
    }
    pending_ += text;
    pending_ += '\n';
}

// One write for the frame's lines; what the system takes only in part is finished by the next flush,
// so the file never holds half a line followed by another.
void AnalyticsLog::Flush() {
    while (fd_ >= 0 && !pending_.empty()) {
        const ssize_t written = ::write(fd_, pending_.data(), pending_.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (!reportedWriteError_) engine::Log::Error("analytics file {0} cannot be written ({1}); trying again next frame", file_.string(), std::strerror(errno));
            reportedWriteError_ = true;
            return;
        }
        pending_.erase(0, static_cast<std::size_t>(written));
        reportedWriteError_ = false;
    }
}

// A process killed in the middle of a write (or a machine losing power) may leave the last line
// without its end; everything after the last whole line goes.
void AnalyticsLog::CutTornTail() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    if (ec || size == 0) return;
    const int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    off_t end = static_cast<off_t>(size);
    off_t keep = 0;
    char buffer[4096];
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t got = ::pread(fd, buffer, static_cast<std::size_t>(end - start), start);
        if (got <= 0) break;
        if (end == static_cast<off_t>(size) && buffer[got - 1] == '\n') {
            keep = end;  // ends whole
            break;
        }
        const void* newline = memrchr(buffer, '\n', static_cast<std::size_t>(got));
        if (newline) {
            keep = start + (static_cast<const char*>(newline) - buffer) + 1;
            break;
        }
        end = start;
    }
    if (keep != static_cast<off_t>(size)) {
        engine::Log::Warning("analytics file {0} ended in a torn line ({1} bytes); it is cut off", file_.string(), static_cast<long long>(size) - keep);
        if (::ftruncate(fd, keep) != 0) engine::Log::Error("analytics file {0} cannot be cut ({1})", file_.string(), std::strerror(errno));
    }
    ::close(fd);
}

}  // namespace Vexa
