/*
 * Handles the keyboard for one frame and builds the wait for a click on it; the wait for music
 * only lets frames pass. inputStep leaves the upper-cased key in frameState.frameKey, where the
 * code matcher and then waitForClick's Esc test read it.
 */
#include "screens/frame_input.h"

#include "balls/popups.h"
#include "base/conversions.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "play/items.h"
#include "screens/status_bar.h"
#include "world/delay_mouse.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/sound_effects.h"
#include "world/where.h"

namespace veldrox {

// The buffer lasts across frames only while it begins some code: after "ZA", "ZAP" is kept, but
// "ZAX" begins none and is cleared, the X included. A code typed whole clears it too.
void matchCheatCodes() {
    frameState.cheatBuffer += frameState.frameKey;
    bool kept = false;
    for (int i = 0; i < kCheatCount; ++i) {
        const std::string& code = kCheatCodes[i];
        if (frameState.cheatBuffer == code) {
            bool& on = game.cheatFlags.on[i];
            on = !on;
            playEffect(on ? Effect::CheatOn : Effect::CheatOff, true);
            break;
        }
        if (code.compare(0, frameState.cheatBuffer.size(), frameState.cheatBuffer) == 0 &&
            frameState.cheatBuffer.size() <= code.size()) {
            kept = true;
            break;
        }
    }
    if (!kept) frameState.cheatBuffer.clear();
    // This flag works once: it is lowered as the lives are given, so typing the code again raises
    // it anew and gives five more.
    if (game.cheatFlags[Cheat::FiveLives]) {
        game.cheatFlags[Cheat::FiveLives] = false;
        game.lives += 5;
    }
}

bool inputStep() {
    if (game.mirrorSeconds >= 0) mirrorDrift();
    upkeepPopups();
    frameState.frameKey = readKey();
    for (char& c : frameState.frameKey) c = upperCase(c);
    matchCheatCodes();
    if (frameState.frameKey == kKeyF2) {
        game.soundOn = game.soundOn == 0 ? 1 : 0;
        drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
        return true;
    }
    return false;
}

void waitForClick(int row, int column, int colour) {
    WhereScope where("waitForClick");
    setTextColour(colour);
    locate(row, column);
    printText("Click to continue...");
    showDrawingPage();
    // A button still held from before must be let go first, or one long press would end this wait
    // at once.
    bool released = false;
    while (true) {
        if (inputStep()) showDrawingPage();
        readMouse(pointer.gunX, pointer.gunY, pointer.mouseButtons);
        if (pointer.mouseButtons == 0) released = true;
        if (pointer.mouseButtons == 1 && released) return;
        if (colour == 0 && frameState.frameKey == kKeyEsc) return;
        frameTick();
    }
}

void waitForMusic() {
    WhereScope where("waitForMusic");
    while (queuedNotes() > 0) frameTick();
}

}  // namespace veldrox
