#include "flow/window_program.h"

#include <cstdio>
#include <string>

#include "flow/command_line.h"
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "flow/replay_session.h"

namespace veldrox {

namespace {

// Plays a recorded game back in the window, at `speed` times its own, with its sounds
// (at its own speed); the final state goes to stdout.
int replayInWindow(const std::string& path, double speed, WindowOpener openWindow) {
    std::string error;
    const auto replay = Replay::open(path, error);
    if (!replay) {
        std::fprintf(stderr, "veldrox: %s: %s\n", path.c_str(), error.c_str());
        return kBadReplayStatus;
    }
    if (const std::string note = replay->versionNote(); !note.empty())
        std::fprintf(stderr, "veldrox: %s: %s\n", path.c_str(), note.c_str());
    const auto host = openWindow();
    if (!host) return 1;
    ReplayHost::Options options;
    options.output = host.get();
    options.atRecordedSpeed = true;
    options.playerWatches = true;
    options.holdAtFrame = replayHoldFrameFromEnvironment();
    options.speed = speed;
    const ReplayResult result = replay->play(options);
    if (!result.finalState.empty()) std::printf("%s\n", result.finalState.c_str());
    if (!result.message.empty())
        std::fprintf(stderr, "veldrox: %s: %s\n", path.c_str(), result.message.c_str());
    return exitStatus(result.outcome);
}

}  // namespace

int runWindowProgram(int argc, char** argv, WindowOpener openWindow) {
    const auto commandLine = parseCommandLine(argc, argv);
    if (const auto status = answerWithoutPlaying(commandLine, stdout, stderr)) return *status;
    if (commandLine.replayFile)
        return replayInWindow(*commandLine.replayFile, commandLine.replaySpeed, openWindow);
    const std::string dataFileNote = placeDataFile(commandLine);
    const auto host = openWindow();
    if (!host) return 1;
    if (!dataFileNote.empty()) std::fprintf(stderr, "%s\n", dataFileNote.c_str());
    // Made once the window is open, so a game that cannot start never empties a
    // replay already kept under that name.
    std::unique_ptr<Recording> recording;
    if (commandLine.recordFile) {
        std::string error;
        recording = Recording::create(*commandLine.recordFile, error);
        if (!recording) {
            std::fprintf(stderr, "veldrox: cannot record: %s\n", error.c_str());
            return kBadReplayStatus;
        }
    }
    resetProgram(recording ? recording->record(*host) : *host);
    const int status = runProgram();
    if (recording) recording->finish();
    return status;
}

}  // namespace veldrox
