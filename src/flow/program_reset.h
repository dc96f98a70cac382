#pragma once
#include "machine/host.h"

namespace veldrox {

// Puts every part of the program into the state of a fresh start, on `host`.
void resetProgram(Host& host);

}  // namespace veldrox
