#pragma once
// Turbo boosters and magnets: arming, the gun's blinking and the magnet's field.
namespace veldrox {

// The colour of the gun's chevrons: lit while a booster or a magnet is armed.
int blinkColour();

}  // namespace veldrox
