#pragma once
// veldrox-sim: the real program on the headless host, driven by a script.
#include <iosfwd>
#include <string>
#include <vector>

namespace veldrox {
class Host;
}

namespace veldrox::sim {

struct Options {
    double startTime = 43200;
    bool seedGiven = false;
    double seed = 0;
    long long maxFrames = 1000000;
    // Records the run into this replay file ("" none).
    std::string recordPath;
};

enum ExitStatus { Ok = 0, ExpectFailed = 1, ScriptError = 2, OutOfFrames = 3 };

// Runs the program in the current directory under the script; prints to `out`.
int run(const Options& options, const std::vector<std::string>& scriptLines, std::ostream& out);

struct ReplayRequest {
    std::string path;
    // The shown page at the end, written as a .ppm or .bmp picture ("" none): at the
    // page's own size, or as the window of shotWidth x shotHeight would show it.
    std::string shotPath;
    int shotWidth = 0, shotHeight = 0;
    // Plays at this many times the recorded speed, waiting on `clock` (the real clock
    // when none) for each recorded wait; 0 as fast as it can, never waiting.
    double speed = 0;
    Host* clock = nullptr;
};

// Plays a replay headless (as fast as it can, or at a speed) and prints its last state line to
// `out`, how it ended to `errors`. Exit status: 0 the state the recording ended in (or held at
// VELDROX_REPLAY_HOLD_AT), 1 another state, 2 not a replay, 3 a recording without its end, 4 the
// replay left the recording.
int replay(const ReplayRequest& request, std::ostream& out, std::ostream& errors);

}  // namespace veldrox::sim
