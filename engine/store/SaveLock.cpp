/*
 * Takes an exclusive flock on a file beside the save and holds it for as long as the descriptor
 * stays open. Take reports its outcome as a state and a reason; a move hands the descriptor on, so
 * one object at a time closes it.
 */
#include "engine/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

fs::path SaveLock::PathFor(const fs::path& save) { return fs::path(save.string() + ".lock"); }

SaveLock SaveLock::Take(const fs::path& save) {
    SaveLock lock;
    const fs::path path = PathFor(save);
    std::error_code ec;
    if (save.has_parent_path()) fs::create_directories(save.parent_path(), ec);  // else fails below
    // The file is never removed: removing it would let two copies lock two different files.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Kept because the second open overwrites errno. EACCES here and then ENOENT means that the
    // file is missing and the folder would not let it be made.
    const int createError = errno;
    // flock needs no write access, so a read-only lock file still serves.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing, and the folder refused to make it: the folder is the trouble, not the file.
        lock.problem_ = errno == ENOENT && createError != ENOENT
                            ? std::string("its folder cannot be written, so its lock file cannot be made: ") +
                                  std::strerror(createError)
                            : std::string("its lock file cannot be opened: ") + std::strerror(errno);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before the close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.state_ = State::TakenByAnother;
            lock.problem_ = "another copy of the game has it open";
        } else {
            lock.problem_ = std::string("its lock cannot be taken: ") + std::strerror(error);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    lock.problem_.clear();
    return lock;
}

SaveLock::~SaveLock() { Release(); }

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(other.state_), problem_(std::move(other.problem_)) {
    // The source no longer owns a descriptor, so it must not go on answering Held().
    other.state_ = State::Unavailable;
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        // Drops the lock held so far, whose descriptor would otherwise stay open with no owner.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

void SaveLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    // Keeps a second Release from closing a descriptor number that has since been reused.
    fd_ = -1;
}

}  // namespace engine
