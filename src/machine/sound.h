#pragma once
// The PC speaker: music-macro tunes and single tones through one note queue.
#include <string_view>

namespace veldrox {

// The background queue holds this many notes, minutes of the game's effects, so
// that the effects never fill it; a background tune waits only while it is full.
// Every host keeps a queue of this size.
inline constexpr int kNoteQueueCapacity = 4096;

void playTune(std::string_view text);
// The notes still to sound. A poll: it may run a whole frame, and throw WindowClosed,
// from inside its caller (notePoll).
int queuedNotes();
void tone(double frequency, double ticks);

// The music-macro state back to its power-on state, as resetMachine leaves it.
void resetSound();

}  // namespace veldrox
