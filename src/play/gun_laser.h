#pragma once
// The player's gun and its laser.
#include "base/pixel_box.h"
#include "machine/screen.h"
#include "world/gun_rules.h"

namespace veldrox {

// The gun's body for its current orientation and place.
PixelBox gunBody();
// The growing laser's rectangle, from its origin, orientation and arms.
PixelBox laserBox();

// Keeps the gun inside the playfield, one pixel free at each end of its long side.
void limitGun();
// Frees the laser slot while no laser is out.
void freeLaserSlot();
// A left click: fires a laser when the gun and the pixel beyond each end are free.
void fire();
// A ball inside the laser's rectangle breaks it.
void laserContactTest();
// Both ends grow and stop one pixel short of the first block in their way.
void growLaser();
// Writes the laser into its slot and draws it as a sparkling dotted bar.
void drawLaser();
void captureUnderGun();
void restoreUnderGun();
// A broken laser: the one-frame white flash, the laser erased, a life lost.
void loseLifeIfHit();
// The gun with its chevrons in the blink colour, while the game is not lost.
void drawGun(int blinkColour);

}  // namespace veldrox
