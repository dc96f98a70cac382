#pragma once
// Switches that only the builds with the tests have (VELDROX_TEST_SWITCHES, defined by
// -DVELDROX_TESTS=ON): changes to what the program does that must leave every game as
// it was, for the tests to make and show that nothing a player sees or a recording
// holds moves.
#ifdef VELDROX_TEST_SWITCHES

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"

namespace veldrox {

struct TestSwitches {
    // Play's frame loop reads the clock and the keys (and the buttons) once more each
    // pass than it needs: a harmless change, which no recording may notice.
    bool extraReadsInFrameLoop = false;
};
inline TestSwitches testSwitches;

// The readings the switch adds, their values thrown away.
inline void readTheHostOnceMore() {
    static_cast<void>(seconds());
    static_cast<void>(tickCounterLow());
    static_cast<void>(keyboardPortByte());
    static_cast<void>(mouseDriverButtons());
}

}  // namespace veldrox

#endif
