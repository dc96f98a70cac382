#pragma once
// The program around a window of any kind: the command line answered, a recorded
// game played back in the window, or the game played (and recorded when asked).
#include <memory>

#include "machine/host.h"

namespace veldrox {

// Opens the window the program plays in, or prints why it cannot and gives nothing.
using WindowOpener = std::unique_ptr<Host> (*)();

// Runs the program on the window `openWindow` opens; returns its exit status.
int runWindowProgram(int argc, char** argv, WindowOpener openWindow);

}  // namespace veldrox
