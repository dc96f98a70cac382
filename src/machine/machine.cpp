#include "machine/machine.h"

#include <cmath>

#include "base/end_signals.h"
#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "machine/machine_input.h"
#include "machine/mouse_driver.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"

namespace veldrox {
namespace {

struct MachineState {
    Host* host = nullptr;
    double nextFrame = 0;
    long long frames = 0;
    int pollsSinceFrame = 0;
    bool closed = false;
    bool focusLost = false;
    // The last reading of the host's clock.
    double lastElapsed = 0;
};
MachineState machine;

}  // namespace

void resetMachine(Host& h) {
    machine = MachineState{};
    machine.host = &h;
    machine.nextFrame = machineElapsed() + kFrameSeconds;
    resetScreen();
    resetText();
    resetPalette();
    resetKeyboard();
    resetMouseDriver();
    resetClock();
    resetSound();
}

Host& host() {
    return *machine.host;
}

void machineTakeWindowClosed() {
    machine.closed = true;
}

void machineTakeFocusLost() {
    machine.focusLost = true;
}

bool takeFocusLoss() {
    const bool lost = machine.focusLost;
    machine.focusLost = false;
    return lost;
}

// The page is finished, so it is shown at once; the wait for the frame's slot comes
// after it, and the input is taken in at the end of that wait, as late as the slot
// allows. So the next page answers input no older than one frame, and the clock the
// game reads after a frame is the slot's, as ever.
void frameTick() {
    Host& h = host();
    h.present(shownPage(), attributeColours());
    double now = machineElapsed();
    if (now < machine.nextFrame) {
        h.sleepUntil(machine.nextFrame);
        now = machineElapsed();
    }
    // A machine that fell behind starts counting frames again from now.
    machine.nextFrame = now - machine.nextFrame > kFrameSeconds ? now + kFrameSeconds
                                                                : machine.nextFrame + kFrameSeconds;
    machine.frames += 1;
    machine.pollsSinceFrame = 0;
    // A signal asking the program to end ends it as closing the window does. It is
    // handed over as the window's closing, with the frame's input, so that whatever
    // watches the input (a recording) sees it there too.
    if (endSignalCaught() && !machine.closed) hostWindowClosed();
    h.pumpInput();
    if (machine.closed) throw WindowClosed{};
}

void notePoll() {
    if (++machine.pollsSinceFrame >= kPollsPerIdleFrame) frameTick();
}

void sleepFor(double seconds) {
    Host& h = host();
    const double until = machineElapsed() + seconds;
    // Frames pass while sleeping, so the window stays alive and input is taken in.
    while (machine.nextFrame <= until) frameTick();
    h.sleepUntil(until);
    if (machine.closed) throw WindowClosed{};
}

long long frameCount() {
    return machine.frames;
}

double machineElapsed() {
    machine.lastElapsed = host().elapsed();
    return machine.lastElapsed;
}

double lastElapsedReading() {
    return machine.lastElapsed;
}

}  // namespace veldrox
