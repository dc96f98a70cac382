#include "world/ball_box.h"

#include "world/ball_state.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

// The kinds that are not drawn as discs keep a box of their nominal size.
bool hasSquareBox(int kind) {
    return kind == Swarm || kind == Teleporting || kind == Bug;
}

}  // namespace

int discRadius(int size) {
    return roundHalfEven(size / 2.0 - 1);
}

void setBallBox(int i) {
    const int size = balls.size[i];
    if (size >= 8 && size <= 64 && !hasSquareBox(balls.kind[i])) {
        // The pixel extent of the disc of radius r in the screen's aspect.
        const int r = discRadius(size);
        balls.width[i] = static_cast<i16>(2 * r + 1);
        balls.height[i] = static_cast<i16>(2 * roundHalfEven(0.72917 * r) + 1);
    } else {
        balls.width[i] = static_cast<i16>(size);
        balls.height[i] = static_cast<i16>(size);
    }
}

}  // namespace veldrox
