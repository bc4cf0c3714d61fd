/*
 * Keeps one shared record of armed faults, which the wrapped calls consult before going on to the
 * real ones. Reads and positioned writes carry a descriptor but no path, so the open wrapper
 * compares the path and notes the descriptor it returns for the other two to match. A read or
 * write fault therefore has to be armed before the file is opened.
 */
#include "tests/engine/store/FailingFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <string>

// With --wrap the linker binds these names to the original functions; C linkage keeps the names
// unmangled so that they match.
extern "C" int __real_open(const char* path, int flags, ...);
extern "C" ssize_t __real_read(int fd, void* buffer, size_t size);
extern "C" ssize_t __real_pwrite(int fd, const void* buffer, size_t size, off_t at);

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
    int readFailures = 0;
    int readFd = -1;
    std::string writePath;
    int writeError = 0;
    int writeFailures = 0;
    int writeFd = -1;
};

// Counts a failure down, unless it fails always.
bool Spend(int& failures) {
    // Zero means spent. A negative count is never lowered, so it goes on failing.
    if (failures == 0) return false;
    if (failures > 0) --failures;
    return true;
}

Armed armed;

}  // namespace

void FailOpens(const std::filesystem::path& file, int error, int times) {
    armed.openPath = file.string();
    armed.openError = error;
    armed.openFailures = times;
}

void FailReads(const std::filesystem::path& file, int error, std::size_t afterBytes, int times) {
    armed.readPath = file.string();
    armed.readError = error;
    armed.readAfter = afterBytes;
    armed.readFailures = times;
    // Drops a descriptor noted under earlier arming, so the fault waits for the next matching
    // open.
    armed.readFd = -1;
}

void FailWrites(const std::filesystem::path& file, int error, int times) {
    armed.writePath = file.string();
    armed.writeError = error;
    armed.writeFailures = times;
    armed.writeFd = -1;
}

void Disarm() { armed = {}; }

}  // namespace failingfiles

using failingfiles::armed;
using failingfiles::Spend;

extern "C" int __wrap_open(const char* path, int flags, ...) {
    // The caller passes a mode only with certain flags; fetching an argument that was not passed
    // is undefined.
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
    // The path must match as text, character for character. Each matching open gets the full
    // allowance again.
    if (fd >= 0 && !armed.readPath.empty() && armed.readPath == path) {
        armed.readFd = fd;
        armed.readAllowance = armed.readAfter;
    }
    if (fd >= 0 && !armed.writePath.empty() && armed.writePath == path) armed.writeFd = fd;
    return fd;
}

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t size) {
    if (fd < 0 || fd != armed.readFd) return __real_read(fd, buffer, size);
    // The allowance is tested first, so no failure is spent while bytes remain.
    if (armed.readAllowance == 0 && Spend(armed.readFailures)) {
        errno = armed.readError;
        return -1;
    }
    if (armed.readAllowance == 0) return __real_read(fd, buffer, size);  // its failures are spent
    // Cuts the read short at the fault: with 10 bytes allowed, two reads of 8 return at most 8 and
    // 2, and the third fails.
    const ssize_t n = __real_read(fd, buffer, std::min(size, armed.readAllowance));
    if (n > 0) armed.readAllowance -= static_cast<std::size_t>(n);
    return n;
}

extern "C" ssize_t __wrap_pwrite(int fd, const void* buffer, size_t size, off_t at) {
    // The descriptor is tested before spending, so writes to other files don't use up the count.
    if (fd >= 0 && fd == armed.writeFd && Spend(armed.writeFailures)) {
        errno = armed.writeError;
        return -1;
    }
    return __real_pwrite(fd, buffer, size, at);
}
