#pragma once
// What every level, and every demonstration of the instructions, starts from.
namespace veldrox {

// The laser off, the timed effects and the magnet ended, the multiplier not yet
// shown, nothing filled, the bonus of the level's start, the item slots, the block
// table and the pop-ups cleared, and no Swarm ball linked.
void newLevelReset();

}  // namespace veldrox
