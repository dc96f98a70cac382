#pragma once
// The signals that ask a program to end: the terminal hanging up (SIGHUP), a
// request to terminate (SIGTERM) and Ctrl+C (SIGINT). Once caught, the next frame
// ends the program as closing its window does, so the data file is saved.
namespace veldrox {

// Catches the three from now on. A signal ignored when the program started (as
// under nohup) stays ignored; a second signal of the same kind ends the program
// at once, should the first one's ending ever hang.
void catchEndSignals();

// True once one of them has come.
bool endSignalCaught();

}  // namespace veldrox
