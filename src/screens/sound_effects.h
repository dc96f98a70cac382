#pragma once
// The game's sound effects on the speaker. Every effect is queued in the
// background, so no caller ever waits for its sound.
namespace veldrox {

// Effect numbers run from kFirstEffect to kLastEffect; others play only the prefix.
inline constexpr int kFirstEffect = -3;
inline constexpr int kLastEffect = 17;
// Unforced effects are dropped while this many notes are still waiting.
inline constexpr int kEffectQueueLimit = 14;
// No effect is longer than this many notes (the falling sweep of a lost game).
inline constexpr int kLongestEffectNotes = 23;

// Plays effect `effect` unless the sound is off, and returns at once. Forced (1)
// effects are queued however long the queue is, as long as it has room for
// them: one that would fill the speaker's queue is dropped rather than wait.
void playEffect(int effect, int forced);

}  // namespace veldrox
