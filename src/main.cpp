// The game: the program on a real window with real sound.
#include <cstdio>
#include <string>

#include "platform/sdl_host.h"
#include "shell/main_flow.h"
#include "shell/program_reset.h"

int main() {
    std::string error;
    auto host = veldrox::makeSdlHost(error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    veldrox::resetProgram(*host);
    return veldrox::runProgram();
}
