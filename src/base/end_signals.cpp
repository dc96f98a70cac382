/*
 * The signal handler does nothing but set a flag, which the rest of the program polls through
 * endSignalCaught; nothing resets it.
 */
#include "base/end_signals.h"

#include <signal.h>

#include <array>

namespace veldrox {
namespace {

volatile sig_atomic_t caught = 0;

extern "C" void noteEndSignal(int) {
    caught = 1;
}

}  // namespace

void catchEndSignals() {
    for (const int signal : std::array{SIGHUP, SIGTERM, SIGINT}) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = noteEndSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

bool endSignalCaught() {
    return caught != 0;
}

}  // namespace veldrox
