// Any text as a simulator script, run for a few hundred frames: it either runs
// or names its faulty line, and the exit status is one the simulator has. Lines
// that would write pictures are left out (their names could lead anywhere).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sim/simulator.h"

namespace {

using namespace veldrox;

constexpr long long kMostFrames = 240;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::workInOwnDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> script;
    for (auto& line : fuzz::linesOf(data, size))
        if (line.find("shot") == std::string::npos) script.push_back(std::move(line));
    sim::Options options;
    options.maxFrames = kMostFrames;
    // Now and then just before midnight.
    if (size > 0 && data[0] % 4 == 0) options.startTime = 86399;
    std::ostream nowhere(nullptr);
    const int status = sim::run(options, script, nowhere);
    if (status < sim::Ok || status > sim::OutOfFrames)
        fuzz::fault("an exit status the simulator has not");
    return 0;
}
