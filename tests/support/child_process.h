#pragma once
// Runs a piece of a test in a child process of its own, for what must not touch
// the test program: a call that may never return, a signal, a kill.
#include <functional>
#include <string>

namespace veldrox {

struct ChildEnd {
    bool ended = false;   // false: still running when the time was up, so it was killed
    int exitStatus = -1;  // the status it exited with, -1 when a signal ended it
    int signal = 0;       // the signal that ended it, 0 when it exited
    std::string errors;   // what it wrote on stderr
};

// Runs `body` in a child process, its return value the child's exit status, and
// waits at most `seconds` for it to end.
ChildEnd runInChild(const std::function<int()>& body, double seconds);

// A child that runs `body` until it is killed; its process id.
int startChild(const std::function<void()>& body);

}  // namespace veldrox
