#pragma once
#include "machine/host.h"

namespace veldrox {

// Puts every part of the program into the state of a fresh start, on `host`: a fresh
// Machine (resetMachine) and a fresh World, which keeps the data file's place.
void resetProgram(Host& host);

}  // namespace veldrox
