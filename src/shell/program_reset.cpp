/*
 * Resets the machine onto the host and the world to its defaults.
 */
#include "shell/program_reset.h"

#include "platform/machine.h"
#include "shell/world/world.h"

namespace veldrox {

void resetProgram(Host& host) {
    resetMachine(host);
    world = World{};
}

}  // namespace veldrox
