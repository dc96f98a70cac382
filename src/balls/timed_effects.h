#pragma once
// The countdowns of the timed item effects. The status bar's rules step
// (status_rules.h) runs them at every redraw of the bar, which shows them.
namespace veldrox {

// Without a motion item in force its seconds are off. While they run, every second
// takes one off; once none is left, Fast and Slow Motion end (every ball in play draws
// a new speed of its kind's normal range) and a Pause ends.
void countDownMotionEffects();
// While the Mirror is in force, every second takes one off; when the last has gone,
// the game's own colours come back.
void countDownMirror();

}  // namespace veldrox
