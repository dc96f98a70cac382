// The buttons a host hands over: the shortest click is still seen by the game.
#include "hosts/common/host_buttons.h"

#include <gtest/gtest.h>

#include "machine/mouse_driver.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

// The same values go into `press` and come back from `mouseDriverButtons`, so a single held button
// reads back as its own constant and 0 means none is down.
constexpr int kLeft = 1;
constexpr int kRight = 2;

class HostButtonsTest : public FreshProgram {
  protected:
    HostButtons buttons;
};

// The release is held back until the next `startPump`; otherwise a press and release between two
// pumps would leave nothing to see.
TEST_F(HostButtonsTest, AClickWithinOnePumpStaysDownUntilTheNextPump) {
    buttons.startPump();
    buttons.press(kLeft);
    buttons.release(kLeft);
    EXPECT_EQ(mouseDriverButtons(), kLeft);
    buttons.startPump();
    EXPECT_EQ(mouseDriverButtons(), 0);
}

// The press has already lasted into a second pump, so the release needs no delay.
TEST_F(HostButtonsTest, AButtonHeldAcrossPumpsComesUpAtOnce) {
    buttons.startPump();
    buttons.press(kLeft);
    buttons.press(kRight);
    buttons.startPump();
    buttons.release(kLeft);
    EXPECT_EQ(mouseDriverButtons(), kRight);
}

// The second press must cancel the release still waiting from the first click, or the next
// `startPump` would lift a button that is really held.
TEST_F(HostButtonsTest, APressAfterAQuickClickKeepsTheButtonDown) {
    buttons.startPump();
    buttons.press(kLeft);
    buttons.release(kLeft);
    buttons.press(kLeft);
    buttons.startPump();
    EXPECT_EQ(mouseDriverButtons(), kLeft);
}

TEST_F(HostButtonsTest, LosingTheFocusLetsGoOfEveryButton) {
    buttons.startPump();
    buttons.press(kLeft);
    buttons.press(kRight);
    buttons.release(kRight);
    // Right has a release waiting and left is plainly held; both must go up now, without the
    // one-pump delay, and the next pump must not bring either back.
    buttons.releaseAll();
    EXPECT_EQ(mouseDriverButtons(), 0);
    buttons.startPump();
    EXPECT_EQ(mouseDriverButtons(), 0);
}

}  // namespace
}  // namespace veldrox
