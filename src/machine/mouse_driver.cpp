/*
 * Stores the pointer position and button bits handed in by the take functions in the machine's
 * shared mouse state, where the driver calls read them.
 */
#include "machine/mouse_driver.h"

#include <algorithm>

#include "machine/host.h"
#include "machine/machine.h"
#include "machine/machine_input.h"
#include "machine/machine_state.h"

namespace veldrox {
namespace {

MouseState& mouse = machine.mouse;

}  // namespace

void mouseTakePosition(int x, int y) {
    mouse.x = std::clamp(x, 0, kScreenWidth - 1);
    mouse.y = std::clamp(y, 0, kScreenHeight - 1);
}
void mouseTakeButtons(int buttons) {
    // Bits down now but not before: going from 1 to 3 leaves 2. Two buttons landing together count
    // as one press.
    const int pressed = buttons & 3 & ~mouse.buttons;
    if (pressed != 0) ++mouse.presses;
    mouse.buttons = buttons & 3;
}

// The pointer is the host's, so the driver's reset only forgets the buttons.
void callMouseDriverReset() {
    mouse.buttons = 0;
}

int mouseDriverX() {
    notePoll();
    return mouse.x;
}
int mouseDriverY() {
    notePoll();
    return mouse.y;
}
int mouseDriverButtons() {
    notePoll();
    return mouse.buttons;
}
int mouseDriverPresses() {
    return mouse.presses;
}

}  // namespace veldrox
