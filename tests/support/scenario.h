#pragma once
// Runs simulator scripts in a fresh, empty directory of their own.
#include <string>
#include <vector>

#include "sim/simulator.h"

namespace veldrox {

struct ScenarioRun {
    int status = -1;
    std::string output;
    std::string directory;  // where the script ran; kept for inspecting files
};

// The options of a run with the random generator seeded with `seed`.
sim::Options seeded(double seed);
// Runs the script file tests/scenarios/NAME.
ScenarioRun runScenarioFile(const std::string& name, const sim::Options& options = {});
// Runs script lines given in the test.
ScenarioRun runScenarioLines(const std::vector<std::string>& lines,
                             const sim::Options& options = {});
// The file's bytes, "" when it cannot be read.
std::string readFileBytes(const std::string& path);
// Lines of the output that start with `prefix`.
std::vector<std::string> outputLines(const std::string& output, const std::string& prefix);
// The value of NAME=VALUE in a line of `state` output, "" when missing.
std::string stateValue(const std::string& stateLine, const std::string& name);

}  // namespace veldrox
