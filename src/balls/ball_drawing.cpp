#include "balls/ball_drawing.h"

#include <array>

#include "balls/ball_kinds.h"
#include "machine/clock.h"
#include "machine/screen.h"
#include "world/ball_state.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

constexpr int kGhostColour = 3;
constexpr int kBugDark = 8;
constexpr int kBugBright = 14;

// The sizes past which a disc is drawn one row higher in its box.
constexpr std::array<int, 7> kRaiseThresholds = {12, 20, 27, 35, 43, 51, 56};

bool isDiscKind(int kind) {
    return kind == Normal || kind == Deceptive || kind == Nuke || kind == Bloated ||
           kind == Ghost || kind == Homing;
}

int rowsRaised(int size) {
    int raised = 0;
    for (int threshold : kRaiseThresholds) raised += size > threshold;
    return raised;
}

// Stacked outlines from radius r down to 0 make a filled disc; a Ghost is only its ring.
void drawDisc(int i) {
    const int size = balls.size[i];
    const int r = discRadius(size);
    const int cx = balls.x[i] + r, cy = balls.y[i] + r - rowsRaised(size) - 1;
    const int innermost = balls.kind[i] == Ghost ? r : 0;
    for (int q = r; q >= innermost; --q) drawCircle(cx, cy, q, balls.colour[i]);
}

void fillBallBox(int i, int attr) {
    fillBox(balls.x[i], balls.y[i], balls.x[i] + balls.width[i] - 1,
            balls.y[i] + balls.height[i] - 1, attr);
}

// About one pixel in eight lit in a random colour, new every frame.
void drawSpeckles(int i) {
    for (int px = balls.x[i]; px < balls.x[i] + balls.width[i]; ++px) {
        for (int py = balls.y[i]; py < balls.y[i] + balls.height[i]; ++py) {
            if (randomBelow(8) == 0) setPixel(px, py, 1 + randomBelow(15));
        }
    }
}

bool isHiddenGhost(int i) {
    return balls.colour[i] == kGhostColour && specialKinds.ghostLevel == 0;
}

}  // namespace

void drawBalls() {
    for (int i = 0; i < game.ballCount; ++i) {
        if (balls.kind[i] < 0 || isHiddenGhost(i)) continue;
        setBallBox(i);
        const int kind = balls.kind[i];
        if (isDiscKind(kind)) {
            drawDisc(i);
        } else if (kind == Swarm) {
            fillBallBox(i, balls.colour[i]);
        } else if (kind == Bug) {
            fillBallBox(i, randomBelow(2) == 0 ? kBugDark : kBugBright);
        } else if (kind == Teleporting) {
            drawSpeckles(i);
        }
    }
}

void eraseBalls() {
    for (int i = 0; i < game.ballCount; ++i) {
        setBallBox(i);
        if (balls.kind[i] >= 0) fillBallBox(i, 0);
    }
}

}  // namespace veldrox
