#include "machine/machine.h"

#include <cmath>

#include "base/end_signals.h"
#include "machine/input_events.h"
#include "machine/machine_input.h"
#include "machine/machine_state.h"
#include "machine/palette.h"
#include "machine/screen.h"

namespace veldrox {
namespace {

FramePacing& pacing = machine.pacing;
WindowState& window = machine.window;

}  // namespace

void resetMachine(Host& h) {
    InputTap* const tap = machine.inputTap;
    machine = Machine{};
    machine.host = &h;
    machine.inputTap = tap;
    pacing.nextFrame = machineElapsed() + kFrameSeconds;
}

Host::~Host() {
    if (machine.host == this) machine.host = nullptr;
}

Host& host() {
    return *machine.host;
}

void machineTakeWindowClosed() {
    window.closed = true;
}

void machineTakeFocusLost() {
    window.focusLost = true;
}

bool takeFocusLoss() {
    const bool lost = window.focusLost;
    window.focusLost = false;
    return lost;
}

// The page is finished, so it is shown at once; the wait for the frame's slot comes
// after it, and the input is taken in at the end of that wait, as late as the slot
// allows. So the next page answers input no older than one frame, and the clock the
// game reads after a frame is the slot's, as ever (or the slot's and the sleep's
// that spendBeforeNextInput asked for).
void frameTick() {
    Host& h = host();
    presentShownPage(h);
    // A sleep asked for before the input is slept in the same wait, one wake-up a
    // frame; the clock is read where it was read without it.
    const double ahead = pacing.sleepBeforeInput;
    pacing.sleepBeforeInput = 0;
    pacing.sleptAhead = ahead;
    double now = machineElapsed();
    if (now < pacing.nextFrame) {
        h.sleepUntil(pacing.nextFrame + ahead);
        now = machineElapsed();
    } else if (ahead > 0) {
        h.sleepUntil(now + ahead);
    }
    // A machine that fell behind starts counting frames again from now.
    pacing.nextFrame = now - pacing.nextFrame > kFrameSeconds ? now + kFrameSeconds
                                                              : pacing.nextFrame + kFrameSeconds;
    pacing.frames += 1;
    pacing.pollsSinceFrame = 0;
    // A signal asking the program to end ends it as closing the window does. It is
    // handed over as the window's closing, with the frame's input, so that whatever
    // watches the input (a recording) sees it there too.
    if (endSignalCaught() && !window.closed) hostWindowClosed();
    h.pumpInput();
    if (window.closed) throw WindowClosed{};
}

void notePoll() {
    if (++pacing.pollsSinceFrame >= kPollsPerIdleFrame) frameTick();
}

void sleepFor(double seconds) {
    Host& h = host();
    const double until = machineElapsed() + seconds;
    // Frames pass while sleeping, so the window stays alive and input is taken in.
    const double spent = pacing.sleptAhead;
    pacing.sleptAhead = 0;
    while (pacing.nextFrame <= until) frameTick();
    if (spent < seconds) h.sleepUntil(until - spent);
    if (window.closed) throw WindowClosed{};
}

void spendBeforeNextInput(double seconds) {
    pacing.sleepBeforeInput = seconds;
}

long long frameCount() {
    return pacing.frames;
}

double machineElapsed() {
    pacing.lastElapsed = host().elapsed();
    return pacing.lastElapsed;
}

double lastElapsedReading() {
    return pacing.lastElapsed;
}

}  // namespace veldrox
