// SaveLock: one copy of the game writes a save. An exclusive lock on "<save>.lock", taken before the
// save is read and held for the whole session; a copy that finds it taken leaves the save alone.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class SaveLock {
public:
    enum class State { Held, TakenByAnother, Unavailable };

    // Never waits; creates the save's folder when missing. Unavailable (with the reason in Problem()) when the lock file cannot be opened,
    // as in a folder that cannot be written.
    static SaveLock Take(const std::filesystem::path& save);
    static std::filesystem::path PathFor(const std::filesystem::path& save);  // "<save>.lock"

    SaveLock() = default;
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool Held() const { return state_ == State::Held; }
    bool TakenByAnother() const { return state_ == State::TakenByAnother; }
    const std::string& Problem() const { return problem_; }

private:
    void Release();

    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_ = "the lock was never taken";
};

}  // namespace engine
