#include "world/delay_mouse.h"

#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "world/world.h"

namespace veldrox {
namespace {

DelayState& delayState = world.delayState;

// Waits for the tick to change, then for one whole tick more.
void calibrate() {
    const int start = tickCounterLow();
    while (tickCounterLow() == start) sleepFor(kFrameSeconds / 4);
    const int measured = tickCounterLow();
    while (tickCounterLow() == measured) sleepFor(kFrameSeconds / 4);
    delayState.calibrated = true;
}

}  // namespace

void delay(int n) {
    if (!delayState.calibrated) {
        calibrate();
        return;
    }
    if (n <= 0) return;
    sleepFor(n / (kTicksPerSecond * kDelayUnitsPerTick));
}

void delayBeforeNextInput(int n) {
    if (delayState.calibrated && n > 0)
        spendBeforeNextInput(n / (kTicksPerSecond * kDelayUnitsPerTick));
}

void mouseCall(int function) {
    if (function == 0) callMouseDriverReset();
    delayState.mouseFunction = function;
}

void readMouse(i16& x, i16& y, i16& buttons) {
    // Each reading is a poll that may run a frame, so the order of the readings is
    // part of how the game plays (and of every recorded game): the row comes first.
    y = static_cast<i16>(mouseDriverY());
    x = static_cast<i16>(mouseDriverX());
    buttons = static_cast<i16>(mouseDriverButtons());
    if (game.mirrorSeconds >= 0) {
        x = static_cast<i16>(639 - x);
        y = static_cast<i16>(349 - y);
    }
}

}  // namespace veldrox
