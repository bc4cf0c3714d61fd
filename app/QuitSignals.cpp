#include "app/QuitSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) { quitSignal = signal; }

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
