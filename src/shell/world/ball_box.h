#pragma once
// A ball's box: the rectangle of the ball table that every rule tests a ball by,
// from the walls' widening and the laser up to the ball engine.
namespace veldrox {

// The nearest integer, halves to the even neighbour, as every rounding of the ball rules.
int roundHalfEven(double value);
// The radius of the disc drawn for a ball of `size`; it also gives the disc's box.
int discRadius(int size);
// Width and height of slot i's bounding box from its size.
void setBallBox(int i);

}  // namespace veldrox
