#include "flow/program_reset.h"

#include <string>
#include <utility>

#include "machine/machine.h"
#include "world/world.h"

namespace veldrox {

void resetProgram(Host& host) {
    resetMachine(host);
    // The data file's place is chosen before the program starts (placeDataFile, a
    // replay's scratch directory) and read before it too (a recording's header): the
    // run's, not a game's, so the fresh World takes it over.
    std::string dataFilePath = std::move(world.dataFile.path);
    world = World{};
    world.dataFile.path = std::move(dataFilePath);
}

}  // namespace veldrox
