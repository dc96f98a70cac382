#include "play/items.h"

#include <algorithm>

#include "platform/clock.h"
#include "screens/palette_effects.h"
#include "shell/game_state.h"

namespace veldrox {
namespace {

void startMotion(int secondsMore, i16 fast, i16 slow, i16 paused) {
    motion.motionSeconds = static_cast<i16>(motion.motionSeconds + secondsMore);
    motion.fastMotion = fast;
    motion.slowMotion = slow;
    motion.ballsPaused = paused;
    motion.motionTickTime = seconds();
}

}  // namespace

void applyItem(int kind) {
    if (motion.motionSeconds == -1) motion.motionSeconds = 0;
    switch (kind) {
        case TurboBoosterPack:
            game.turboCount = static_cast<i16>(game.turboCount + 1 + randomBelow(5));
            break;
        case MagnetPack:
            game.magnetCount = static_cast<i16>(game.magnetCount + 1 + randomBelow(5));
            break;
        case KeyOfLife:
            game.lives += 1 + randomBelow(5);
            break;
        case FastMotion:
            startMotion(10, 1, 0, 0);
            break;
        case SlowMotion:
            startMotion(10, 0, 1, 0);
            break;
        case PauseItem:
            startMotion(5, 0, 0, 1);
            break;
        case Mirror:
            game.mirrorSeconds = static_cast<i16>(game.mirrorSeconds + 15);
            motion.mirrorTickTime = seconds();
            break;
        default:
            break;
    }
    motion.motionSeconds = std::min<i16>(motion.motionSeconds, 99);
    game.mirrorSeconds = std::min<i16>(game.mirrorSeconds, 99);
}

void mirrorDrift() {
    const float now = seconds();
    if (!(now >= motion.mirrorDriftTime + 0.01f || now < motion.mirrorDriftTime)) return;
    motion.mirrorDriftTime = now;
    auto& [red, green, blue] = motion.mirrorLevels;
    for (int* level : {&red, &green, &blue}) *level += randomBelow(2) == 0 ? 1 : -1;
    red = std::min(red, 50);
    green = std::min(green, 50);
    blue = std::min(blue, 50);
    if (red < green) green -= 1;
    if (red < blue) blue -= 1;
    red = std::max(red, 10);
    green = std::max(green, 5);
    blue = std::max(blue, 5);
    setColour(1, red, green, blue);
    setColour(0, std::max(red - 10, 0), std::max(green - 9, 0), std::max(blue - 15, 0));
}

}  // namespace veldrox
