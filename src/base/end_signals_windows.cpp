// The requests to end of a console on Windows: Ctrl+C, Ctrl+Break, the console
// window closed, the user logging off and the system shutting down. (A window's
// own logging off and shutting down come to the window as messages.)
#include <windows.h>

#include <atomic>

#include "base/end_signals.h"

namespace veldrox {
namespace {

std::atomic<bool> caught{false};

// How long the handler holds Windows back after a console close, log-off or
// shutdown, which end the process as soon as the handler returns: long enough for
// the next frame to save the data file and end the program itself.
constexpr DWORD kTimeToSaveMilliseconds = 4000;

BOOL WINAPI noteEndRequest(DWORD event) {
    const bool secondRequest = caught.exchange(true);
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            // A second Ctrl+C ends the program at once, should the first one's
            // ending ever hang.
            return secondRequest ? FALSE : TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            ::Sleep(kTimeToSaveMilliseconds);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void catchEndSignals() {
    ::SetConsoleCtrlHandler(noteEndRequest, TRUE);
}

bool endSignalCaught() {
    return caught.load();
}

}  // namespace veldrox
