#pragma once
// The nine ball kinds: their looks and speed ranges, and setting a ball up.
#include "world/ball_box.h"

namespace veldrox {

// Size and colour of slot i from its kind; a kind outside 0-8 keeps both.
void assignKindLooks(int i);
// The speed range in hand for `kind`, widened by Fast Motion, narrowed by Slow Motion.
void lookUpSpeedRange(int kind);
// A new random speed along x (y) within the kind's range, below its maximum; the
// direction is kept and a speed of 0 stays 0.
void drawSpeedX(int i);
void drawSpeedY(int i);
// A random direction and speed on both axes for a new ball.
void drawInitialVelocity(int i);
// Every Swarm ball present brings n more Swarm balls, as far as the table has room.
void addSwarmDrones(int n);
// True when the rectangle overlaps the box of no slot but `except`, in play or not.
bool ballOverlap(int x1, int y1, int x2, int y2, int except);
// True when the rectangle touches no block and no ball but i.
bool isFreeSpot(int x1, int y1, int x2, int y2, int i);
// Ball i to a random free spot of the playfield, or Removed when none is found.
void placeBall(int i);

}  // namespace veldrox
