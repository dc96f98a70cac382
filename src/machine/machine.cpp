#include "machine/machine.h"

#include <algorithm>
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
FrameNotes& notes = machine.notes;
WindowState& window = machine.window;

bool readsOncePerFrame() {
    return machine.hostReading == HostReading::OncePerFrame;
}

// The frame's readings of the host: its clock, then its count of queued notes.
void takeFrameReadings(Host& h) {
    pacing.lastElapsed = h.elapsed();
    notes = FrameNotes{h.pendingNotes(), 0};
}

// The slot's wait, the host read once after it. A machine that is behind wakes at
// once; the sleep asked for before the input is slept with the slot's.
double waitForSlotOncePerFrame(Host& h, double ahead) {
    h.sleepUntil(pacing.nextFrame + ahead);
    takeFrameReadings(h);
    return pacing.lastElapsed;
}

// The same wait reading the clock before it too, as the program did when every
// reading went to the host.
double waitForSlotAtEveryRead(Host& h, double ahead) {
    double now = machineElapsed();
    if (now < pacing.nextFrame) {
        h.sleepUntil(pacing.nextFrame + ahead);
        now = machineElapsed();
    } else if (ahead > 0) {
        h.sleepUntil(now + ahead);
    }
    return now;
}

}  // namespace

void setHostReading(HostReading reading) {
    machine.hostReading = reading;
}

HostReading hostReading() {
    return machine.hostReading;
}

void resetMachine(Host& h) {
    InputTap* const tap = machine.inputTap;
    const HostReading reading = machine.hostReading;
    machine = Machine{};
    machine.host = &h;
    machine.inputTap = tap;
    machine.hostReading = reading;
    if (readsOncePerFrame()) takeFrameReadings(h);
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
    const double now =
        readsOncePerFrame() ? waitForSlotOncePerFrame(h, ahead) : waitForSlotAtEveryRead(h, ahead);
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
    // The frame's clock stands still, so a sleep that follows another in the same
    // frame starts where that one ended, not at the frame's start again.
    const double from =
        readsOncePerFrame() ? std::max(machineElapsed(), pacing.sleptTo) : machineElapsed();
    const double until = from + seconds;
    // Frames pass while sleeping, so the window stays alive and input is taken in.
    const double spent = pacing.sleptAhead;
    pacing.sleptAhead = 0;
    while (pacing.nextFrame <= until) frameTick();
    if (spent < seconds) {
        h.sleepUntil(until - spent);
        pacing.sleptTo = until - spent;
    }
    if (window.closed) throw WindowClosed{};
}

void spendBeforeNextInput(double seconds) {
    pacing.sleepBeforeInput = seconds;
}

long long frameCount() {
    return pacing.frames;
}

double machineElapsed() {
    if (readsOncePerFrame()) return pacing.lastElapsed;
    pacing.lastElapsed = host().elapsed();
    return pacing.lastElapsed;
}

int frameQueuedNotes() {
    if (readsOncePerFrame()) return notes.atStart + notes.queued;
    return host().pendingNotes();
}

void machineQueueNote(const Note& note) {
    host().queueNote(note);
    notes.queued += 1;
}

double lastElapsedReading() {
    return pacing.lastElapsed;
}

}  // namespace veldrox
