#pragma once
// The game's sound effects on the speaker.
namespace veldrox {

// Plays effect `effect`; forced effects play even while the queue is long.
void playEffect(int effect, int forced);

}  // namespace veldrox
