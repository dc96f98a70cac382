#pragma once
// The clock and the random generator.
namespace veldrox {

inline constexpr double kTicksPerSecond = 18.2;
// Seconds since midnight, in steps of one tick; back to 0 at midnight. A poll: it
// may run a whole frame, and throw WindowClosed, from inside its caller (notePoll).
float seconds();
// What seconds() read last time the clock was read, without reading it again or
// counting as a poll: for looking on (the simulator's state, a replay's end).
float clockReading();
// The low byte of the tick counter. A poll, as seconds() is.
int tickCounterLow();

// A number in [0, 1).
float randomUnit();
void randomize(double seed);
// From now on randomize uses this seed whatever it is given (the simulator's --seed).
void overrideRandomSeed(double seed);
// The integer part of randomUnit() * n.
int randomBelow(int n);

// The generator (and the seed override) back to their power-on state, as
// resetMachine leaves them.
void resetClock();

}  // namespace veldrox
