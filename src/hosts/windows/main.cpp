// The game on Windows: the program in a Win32 window with the speaker's sound.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/end_signals.h"
#include "base/wide_text.h"
#include "flow/command_line.h"
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "flow/replay_session.h"
#include "hosts/windows/win32_host.h"
#include "screens/game_icon.h"

namespace {

// A program of the Windows subsystem has no console of its own: started from one
// (a Command Prompt, PowerShell), it writes --help and its messages there. Output
// already led somewhere (a pipe, a file) stays where it goes.
void writeToParentConsole() {
    const bool outLed = ::GetStdHandle(STD_OUTPUT_HANDLE) != nullptr;
    const bool errLed = ::GetStdHandle(STD_ERROR_HANDLE) != nullptr;
    if ((outLed && errLed) || ::AttachConsole(ATTACH_PARENT_PROCESS) == 0) return;
    if (!outLed) std::freopen("CONOUT$", "w", stdout);
    if (!errLed) std::freopen("CONOUT$", "w", stderr);
}

std::unique_ptr<veldrox::Host> openWindow() {
    // Ctrl+C, or the console closed, end the game as closing its window does.
    veldrox::catchEndSignals();
    std::string error;
    auto host = veldrox::makeWin32Host(error, veldrox::gameIconPixels);
    if (!host) std::fprintf(stderr, "%s\n", error.c_str());
    return host;
}

// Plays a recorded game back in the window at `speed` times its own, with its sounds;
// the final state goes to stdout.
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

int play(int argc, char** argv) {
    const auto commandLine = veldrox::parseCommandLine(argc, argv);
    if (const auto status = veldrox::answerWithoutPlaying(commandLine, stdout, stderr))
        return *status;
    if (commandLine.replayFile)
        return replayInWindow(*commandLine.replayFile, commandLine.replaySpeed);
    const std::string dataFileNote = veldrox::placeDataFile(commandLine);
    const auto host = openWindow();
    if (!host) return 1;
    if (!dataFileNote.empty()) std::fprintf(stderr, "%s\n", dataFileNote.c_str());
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

}  // namespace

// The arguments as Windows gives them, in UTF-16, made UTF-8 as the program keeps
// its text, so a file name of any characters reaches it whole.
int wmain(int argc, wchar_t** wideArgv) {
    writeToParentConsole();
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(veldrox::utf8FromWide(wideArgv[i]));
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return play(argc, argv.data());
}
