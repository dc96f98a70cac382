#pragma once
// The PC speaker: music-macro tunes and single tones through one note queue.
#include <string_view>

namespace veldrox {

// The background queue holds this many notes; a background tune waits while it is full.
inline constexpr int kNoteQueueCapacity = 32;

void playTune(std::string_view text);
int queuedNotes();
void tone(double frequency, double ticks);

void resetSound();

}  // namespace veldrox
