#pragma once
// veldrox-sim: the real program on the headless host, driven by a script.
#include <iosfwd>
#include <string>
#include <vector>

namespace veldrox::sim {

struct Options {
    double startTime = 43200;
    bool seedGiven = false;
    double seed = 0;
    long long maxFrames = 1000000;
};

enum ExitStatus { Ok = 0, ExpectFailed = 1, ScriptError = 2, OutOfFrames = 3 };

// Runs the program in the current directory under the script; prints to `out`.
int run(const Options& options, const std::vector<std::string>& scriptLines, std::ostream& out);

}  // namespace veldrox::sim
