#include "app/QuitSignals.h"

#include <unistd.h>

#include <csignal>
#include <string_view>

#include "engine/core/QuitAtOnce.h"

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) {
    quitSignal = signal;
    if (!engine::QuitAtOnce::Allowed()) return;
    constexpr std::string_view kLine = "Quitting while the game reads its tables: it ends at once\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kLine.data(), kLine.size());
    ::_exit(128 + signal);
}

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // The handler runs once: a player who asks again does not wait for the save to close.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignal() { return quitSignal; }
