// The game in a web page: the program on the page's canvas, with Web Audio and the
// browser's storage.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string_view>

#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "hosts/web/web_host.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/world.h"

int main() {
    auto host = veldrox::makeWebHost(veldrox::kDataFileName);
    // A page has nowhere to go back to: the main menu's EXIT starts the program again,
    // as opening the page anew would. Only leaving the page ends it.
    while (true) {
        veldrox::resetProgram(*host);
        veldrox::runProgram();
        veldrox::keepWebFile();
        if (veldrox::webPageClosing()) break;
        // The new start reads the file as stored, with what other tabs stored since.
        veldrox::restoreWebFile();
    }
    return 0;
}

// Called by the page's script (web/host_library.js), which makes touches into the
// game's mouse and keys.
extern "C" {

// What a touch on the picture means now: 1 in play, where a drag moves the gun and
// the buttons beside the picture fire and turn it; 2 in the name entry, which
// wants the device's keyboard; 0 on the menus and pages, where a tap is a click.
EMSCRIPTEN_KEEPALIVE int veldrox_touch_mode() {
    const std::string_view where = veldrox::world.whereNow;
    if (where == "playLevel") return 1;
    if (where == "editTextField") return 2;
    return 0;
}

// The character of a control key as the control set-up has it (0 rotates the gun, 1
// arms a turbo booster, 2 a magnet), for the buttons that press them.
EMSCRIPTEN_KEEPALIVE int veldrox_control_key(int which) {
    const auto& keys = veldrox::world.controlKeys;
    if (which < 0 || which >= static_cast<int>(keys.size())) return 0;
    return static_cast<unsigned char>(keys[static_cast<std::size_t>(which)]);
}

// A hidden page may be discarded by the browser without another event: what the
// player set is saved as the page goes out of sight. Not while a lost game's high
// score waits for its name, which is saved with the name.
EMSCRIPTEN_KEEPALIVE void veldrox_page_hidden() {
    if (!veldrox::dataFileLoaded() || veldrox::game.gameOverShown) return;
    veldrox::saveDataFile();
    veldrox::keepWebFile();
}

// The name entry's text as the game holds it, for the page's input element.
EMSCRIPTEN_KEEPALIVE const char* veldrox_text_field() {
    return veldrox::world.textField.text.c_str();
}

}  // extern "C"
