#pragma once
// The machine the game is written against: installing a host, frame pacing and
// the one way out of every loop when the window closes.
#include <exception>

#include "machine/host.h"

namespace veldrox {

// A frame lasts one sixtieth of a second; every page copy waits for the next one.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

// Thrown out of any wait when the player closes the window (or an end signal has
// come, end_signals.h); the program entry catches it and ends the program as the
// main menu's EXIT does.
struct WindowClosed : std::exception {
    const char* what() const noexcept override { return "window closed"; }
};

// How the rules' readings of the outside world reach the host.
enum class HostReading : unsigned char {
    // The clock and the count of queued notes are taken from the host once, at the
    // start of each frame (and at the reset), and every reading in the frame is served
    // from there; the keys, the buttons and the mouse arrive with the frame's input
    // anyway. So the clock a rule sees moves on only from frame to frame, and a
    // recording holds one record a frame, however often the rules look.
    OncePerFrame,
    // Every reading goes to the host, as the program did before: for playing the
    // recordings of format 1, which journal each of those readings.
    AtEveryRead,
};
// At once; a run sets it before its reset, which keeps it (as it keeps the input tap).
void setHostReading(HostReading reading);
HostReading hostReading();

// Puts every part of the machine into its power-on state and makes `host` its body:
// one fresh Machine (machine_state.h). The input tap (setInputTap) stays installed.
void resetMachine(Host& host);
Host& host();

// Shows the shown page at once, waits for the next frame and then takes in input.
// Throws WindowClosed once the window has been closed.
void frameTick();

// A loop that polls this often without a frame gets one.
inline constexpr int kPollsPerIdleFrame = 400;

// Called by every polling service (the clock, the keys, the mouse, the note queue).
// The kPollsPerIdleFrame-th poll since the last frame runs a whole frame (frameTick)
// from inside the service: the shown page is presented as it stands, input is taken
// in, and WindowClosed may be thrown out of the service, through whatever rule
// called it. So a loop that keeps polling without copying a page still gets frames,
// nothing spins a core and the headless clock always moves on.
void notePoll();

// Whether the window lost the focus (or was minimised) since the last call; the
// answer forgets it. Only the frame loop of play asks, and it forgets the losses
// of the time it was not playing before it plays again.
bool takeFocusLoss();

// Sleeps on the host's clock until `untilElapsed`, letting frames pass meanwhile.
// What of it spendBeforeNextInput spent ahead is not slept again.
void sleepFor(double seconds);

// The next frame sleeps `seconds` more after its wait and only then takes in input;
// the sleepFor that follows the frame reads the clock as ever but counts that much
// as already slept. So a sleep that comes after a frame's input is spent before it,
// and the next page answers input that much younger. The clock readings, and so a
// recorded game, are in the same order.
void spendBeforeNextInput(double seconds);

// Frames that have passed since the machine was reset.
long long frameCount();

// Seconds since the machine was reset, on the host's clock: the frame's reading
// (HostReading::OncePerFrame), or a fresh one (AtEveryRead). Every reading of the
// host's clock goes through the machine's frames or through here.
double machineElapsed();
// The last reading, without reading the clock again: for looking on (a replay
// holds exactly the readings the program made).
double lastElapsedReading();

// The notes queued or still sounding as the rules see them: the frame's count from
// the host and the notes queued in the frame since (or the host's count now, when it
// is read at every read). Not a poll.
int frameQueuedNotes();
// Hands a note to the host and counts it into the frame's queue.
void machineQueueNote(const Note& note);

}  // namespace veldrox
