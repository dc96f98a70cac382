// The game on Windows: the program in a Win32 window with the speaker's sound.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/end_signals.h"
#include "base/wide_text.h"
#include "flow/window_program.h"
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
    return veldrox::runWindowProgram(argc, argv.data(), openWindow);
}
