#include "flow/program_reset.h"

#include "machine/machine.h"
#include "world/world.h"

namespace veldrox {

void resetProgram(Host& host) {
    resetMachine(host);
    world = World{};
}

}  // namespace veldrox
