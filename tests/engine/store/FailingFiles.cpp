#include "tests/engine/store/FailingFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <string>

extern "C" int __real_open(const char* path, int flags, ...);
extern "C" ssize_t __real_read(int fd, void* buffer, size_t size);

namespace failingfiles {
namespace {

struct Armed {
    std::string openPath;
    int openError = 0;
    int openFailures = 0;
    std::string readPath;
    int readError = 0;
    std::size_t readAfter = 0;      // bytes each open may read before the error
    std::size_t readAllowance = 0;  // what is left of them for the file opened last
    int readFd = -1;
};

Armed armed;

}  // namespace

void FailOpens(const std::filesystem::path& file, int error, int times) {
    armed.openPath = file.string();
    armed.openError = error;
    armed.openFailures = times;
}

void FailReads(const std::filesystem::path& file, int error, std::size_t afterBytes) {
    armed.readPath = file.string();
    armed.readError = error;
    armed.readAfter = afterBytes;
    armed.readFd = -1;
}

void Disarm() { armed = {}; }

}  // namespace failingfiles

using failingfiles::armed;

extern "C" int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (armed.openFailures > 0 && armed.openPath == path) {
        --armed.openFailures;
        errno = armed.openError;
        return -1;
    }
    const int fd = __real_open(path, flags, mode);
    if (fd >= 0 && !armed.readPath.empty() && armed.readPath == path) {
        armed.readFd = fd;
        armed.readAllowance = armed.readAfter;
    }
    return fd;
}

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t size) {
    if (fd < 0 || fd != armed.readFd) return __real_read(fd, buffer, size);
    if (armed.readAllowance == 0) {
        errno = armed.readError;
        return -1;
    }
    const ssize_t n = __real_read(fd, buffer, std::min(size, armed.readAllowance));
    if (n > 0) armed.readAllowance -= static_cast<std::size_t>(n);
    return n;
}
