#pragma once
// The rules of the eight kinds that do not behave like a Normal ball. The ball engine
// calls each one at its fixed place in the frame (stepBalls) or in a ball's turn; a
// rule that does not concern the ball's kind leaves everything as it was.
#include "balls/ball_motion.h"
#include "world/play_state.h"

namespace veldrox {

// Steps of the frame as a whole.

// The Ghost's attribute 3: black for 3 seconds, then one grey level brighter per frame
// for 2 seconds, then one darker per frame until the next cycle starts.
void pulseGhost();
// Every Nuke shut into an area of at most 10000 pixels turns the area into a wall,
// taking every ball in it along, for 1000 points a ball; also while the balls are paused.
// A multiplier the new wall takes is shown through showMultiplier.
void explodeNukes(Redraw showMultiplier);
// Notes the queen for this frame's turns: the Swarm ball in play with the lowest index.
void findQueen();
// One extra life a level for the queen shut in on her own; also while paused.
void rewardIsolatedQueen();

// Steps of ball g's turn, in the engine's order.

// A Teleporting ball that g ran into is sent elsewhere (only when no magnet pushes g).
void sendTeleportingPartners(const BallTurn& turn);
// A Deceptive ball turns on a random axis one frame in 20 on average.
void turnDeceptive(int g, BallTurn& turn);
// The queen is yellow and linked, and moves at 1 pixel per frame per axis (10 once rewarded).
void lookUpQueen();
// In the queen's turn: she reverses off walls, is only stopped by a Swarm ball, and
// leads every linked drone.
void applyQueenRules(int g, BallTurn& turn);
// In a drone's turn: linked when it touches a linked Swarm ball, loose otherwise.
void applyDroneRules(int g, BallTurn& turn);
// A linked drone that hit a block turns the whole linked swarm with it.
void followLinkedSwarm(int g, const BallTurn& turn);
// A Bug steers one pixel per frame toward the gun, and stops when the game is lost.
void steerBug(int g);
// A Teleporting ball that met anything is sent elsewhere.
void teleportAfterContact(int g, const BallTurn& turn);
// A Homing ball lunges at the growing laser and lurks slowly while there is none.
void steerHoming(int g, BallTurn& turn);
// A Nuke falls one pixel per frame faster every frame.
void pullNukeDown(int g);
// A Bloated ball splits on meeting a Bloated ball or the laser; also while paused.
void applyBloatedRules(int g, const BallTurn& turn);

// Halves a Bloated ball (down to size 8) and appends its other half while the table
// has room; the halves leave diagonally apart at the full speed of the range in hand.
void splitBloated(int i);

}  // namespace veldrox
