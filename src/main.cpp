// The game: the program on a real window with real sound.
#include <cstdio>
#include <string>

#include "platform/end_signals.h"
#include "platform/sdl_host.h"
#include "screens/game_icon.h"
#include "shell/command_line.h"
#include "shell/main_flow.h"
#include "shell/program_reset.h"

int main(int argc, char** argv) {
    const auto commandLine = veldrox::parseCommandLine(argc, argv);
    if (const auto status = veldrox::answerWithoutPlaying(commandLine, stdout, stderr))
        return *status;
    veldrox::placeDataFile(commandLine);
    // Hanging up the terminal, a kill or Ctrl+C end the game as closing its window
    // does: the data file is saved first.
    veldrox::catchEndSignals();
    std::string error;
    constexpr int kWindowIconSize = 64;
    auto host =
        veldrox::makeSdlHost(error, {kWindowIconSize, veldrox::gameIconPixels(kWindowIconSize)});
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    veldrox::resetProgram(*host);
    return veldrox::runProgram();
}
