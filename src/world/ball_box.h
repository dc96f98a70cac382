#pragma once
// A ball's box: the rectangle of the ball table that every rule tests a ball by,
// from the walls' widening and the laser up to the ball engine.
#include "base/conversions.h"
#include "base/pixel_box.h"
#include "world/ball_state.h"

namespace veldrox {

// The radius of the disc drawn for a ball of `size`; it also gives the disc's box.
int discRadius(int size);
// Width and height of slot i's bounding box from its size.
void setBallBox(int i);
// Slot i's box as its width and height stand.
inline PixelBox ballBox(int i) {
    return {balls.x[i], balls.y[i], balls.x[i] + balls.width[i] - 1,
            balls.y[i] + balls.height[i] - 1};
}

}  // namespace veldrox
