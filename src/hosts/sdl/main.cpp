// The game: the program on a real window with real sound.
#include <cstdio>
#include <memory>
#include <string>

#include "base/end_signals.h"
#include "flow/command_line.h"
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "flow/replay_session.h"
#include "hosts/sdl/sdl_host.h"
#include "screens/game_icon.h"

namespace {

std::unique_ptr<veldrox::Host> openWindow() {
    // Hanging up the terminal, a kill or Ctrl+C end the game as closing its window
    // does: the data file is saved first.
    veldrox::catchEndSignals();
    std::string error;
    constexpr int kWindowIconSize = 64;
    auto host =
        veldrox::makeSdlHost(error, {kWindowIconSize, veldrox::gameIconPixels(kWindowIconSize)});
    if (!host) std::fprintf(stderr, "%s\n", error.c_str());
    return host;
}

// Plays a recorded game back in the window, at `speed` times its own, with its sounds
// (at its own speed); the final state goes to stdout.
int replayInWindow(const std::string& path, double speed) {
    std::string error;
    const auto replay = veldrox::Replay::open(path, error);
    if (!replay) {
        std::fprintf(stderr, "veldrox: %s: %s\n", path.c_str(), error.c_str());
        return veldrox::kBadReplayStatus;
    }
    if (const std::string note = replay->versionNote(); !note.empty())
        std::fprintf(stderr, "veldrox: %s: %s\n", path.c_str(), note.c_str());
    const auto host = openWindow();
    if (!host) return 1;
    veldrox::ReplayHost::Options options;
    options.output = host.get();
    options.atRecordedSpeed = true;
    options.playerWatches = true;
    options.holdAtFrame = veldrox::replayHoldFrameFromEnvironment();
    options.speed = speed;
    const veldrox::ReplayResult result = replay->play(options);
    if (!result.finalState.empty()) std::printf("%s\n", result.finalState.c_str());
    if (!result.message.empty())
        std::fprintf(stderr, "veldrox: %s: %s\n", path.c_str(), result.message.c_str());
    return veldrox::exitStatus(result.outcome);
}

}  // namespace

int main(int argc, char** argv) {
    const auto commandLine = veldrox::parseCommandLine(argc, argv);
    if (const auto status = veldrox::answerWithoutPlaying(commandLine, stdout, stderr))
        return *status;
    if (commandLine.replayFile)
        return replayInWindow(*commandLine.replayFile, commandLine.replaySpeed);
    const std::string dataFileNote = veldrox::placeDataFile(commandLine);
    const auto host = openWindow();
    if (!host) return 1;
    if (!dataFileNote.empty()) std::fprintf(stderr, "%s\n", dataFileNote.c_str());
    // Made once the window is open, so a game that cannot start never empties a
    // replay already kept under that name.
    std::unique_ptr<veldrox::Recording> recording;
    if (commandLine.recordFile) {
        std::string error;
        recording = veldrox::Recording::create(*commandLine.recordFile, error);
        if (!recording) {
            std::fprintf(stderr, "veldrox: cannot record: %s\n", error.c_str());
            return veldrox::kBadReplayStatus;
        }
    }
    veldrox::resetProgram(recording ? recording->record(*host) : *host);
    const int status = veldrox::runProgram();
    if (recording) recording->finish();
    return status;
}
