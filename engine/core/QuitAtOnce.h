// Work that a damaged file can make last minutes (reading a table of millions of rows) and that
// changes nothing of the player's: while a QuitAtOnce lives, the program's quit signal
// (app/QuitSignals.h) ends the process at once instead of after the frame under way.
#pragma once

#include <csignal>

namespace engine {

class QuitAtOnce {
public:
    QuitAtOnce() { depth_ = depth_ + 1; }
    ~QuitAtOnce() { depth_ = depth_ - 1; }
    QuitAtOnce(const QuitAtOnce&) = delete;
    QuitAtOnce& operator=(const QuitAtOnce&) = delete;

    static bool Allowed() { return depth_ > 0; }  // safe in a signal handler

private:
    static inline volatile std::sig_atomic_t depth_ = 0;
};

}  // namespace engine
