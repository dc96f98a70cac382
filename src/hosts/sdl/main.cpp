// The game: the program on a real window with real sound.
#include <cstdio>
#include <memory>
#include <string>

#include "base/end_signals.h"
#include "flow/window_program.h"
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

}  // namespace

int main(int argc, char** argv) {
    return veldrox::runWindowProgram(argc, argv, openWindow);
}
