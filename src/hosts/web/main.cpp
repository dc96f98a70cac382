// The game in a web page: the program on the page's canvas, with Web Audio and the
// browser's storage.
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "hosts/web/web_host.h"
#include "world/data_file.h"
#include "world/flow_state.h"

int main() {
    auto host = veldrox::makeWebHost(veldrox::kDataFileName);
    // A page has nowhere to go back to: the main menu's EXIT starts the program again,
    // as opening the page anew would. Only leaving the page ends it.
    do {
        veldrox::resetProgram(*host);
        veldrox::runProgram();
        veldrox::keepWebFile();
    } while (!veldrox::webPageClosing());
    return 0;
}
