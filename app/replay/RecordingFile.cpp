/*
 * Backs the recorder's sink with a file descriptor and keeps no buffer of its own. The sink owns
 * the descriptor: fd_ is -1 once closed, after a failed write too, and from then on Append and
 * Close do nothing.
 */
#include "app/replay/RecordingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace replay {
namespace {

class RecordingFile final : public RecordingSink {
public:
    RecordingFile(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    ~RecordingFile() override { Close(); }

    void Append(std::string_view lines) override {
        while (fd_ >= 0 && !lines.empty()) {
            const ssize_t written = ::write(fd_, lines.data(), lines.size());
            // A signal came before anything was written; the same bytes are tried again.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                // Logged before Close, which may change errno.
                engine::Log::Error("recording {0}: cannot write ({1}); the rest of the session is not recorded",
                                   file_.string(), std::strerror(errno));
                Close();
                return;
            }
            // write may take only part of the lines; the loop goes on with the rest.
            lines.remove_prefix(static_cast<size_t>(written));
        }
    }

    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    std::filesystem::path file_;
};

}  // namespace

std::unique_ptr<RecordingSink> OpenRecordingFile(const std::filesystem::path& file) {
    // O_CLOEXEC keeps the descriptor from programs started by this one.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("recording {0}: cannot create it ({1}); the session is not recorded", file.string(),
                           std::strerror(errno));
        return nullptr;
    }
    engine::Log::Info("recording the session into {0}", file.string());
    return std::make_unique<RecordingFile>(fd, file);
}

}  // namespace replay
