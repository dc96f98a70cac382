#pragma once
// Turbo boosters and magnets: the stock keys, arming, the gun's jitter and blinking,
// the magnet's field with its preview, and the magnet's activation.
#include "world/game_state.h"

namespace veldrox {

// The most boosters (and magnets) the stock holds.
inline constexpr i16 kMostStock = 99;

// With the unlimited-stock cheat on, the stock of both is full.
void refillUnlimitedStock();

// While a booster is armed and no laser is out, the gun shakes by up to one pixel per axis.
void turboJitter();
// The turbo and magnet keys of this frame, then the field of an armed magnet.
void handleItemKeys();
// The clean rectangular room around the gun, or left -10000 when a wall juts into it.
void findMagnetField();
// The colour of the gun's chevrons: lit while a booster or a magnet is armed.
int blinkColour();
// Takes the armed magnet's preview off the drawing page once it has been shown.
void eraseMagnetOutline();
// A click with an armed magnet and a valid field starts the magnet instead of a laser.
void activateMagnet();
// The field's outline and the line along which the balls will part.
void drawMagnetOutline(int attribute);

}  // namespace veldrox
