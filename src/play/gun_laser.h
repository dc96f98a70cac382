#pragma once
// The player's gun and its laser.
#include "platform/screen.h"
#include "shell/game_state.h"

namespace veldrox {

struct LaserState {
    i16 laserOn = 0;
    i16 laserOriginX = 0;
    i16 laserOriginY = 0;
    i16 laserOrientation = kHorizontal;
    i16 lowArm = 0;
    i16 highArm = 0;
    i16 lowArmDone = 0;
    i16 highArmDone = 0;
    i16 laserSpeed = 5;
    i16 laserHit = 0;
    i16 laserHitBall = -1;
    i16 laserHitSeen = 0;
    i16 laserColour = 9;
    // Half sizes of the gun's body: horizontal 18 x 4, vertical 5 x 14.
    i16 gunHalfWidthH = 18, gunHalfHeightH = 4, gunHalfWidthV = 5, gunHalfHeightV = 14;
    i16 clickArmed = 0;
};
inline LaserState laser;
inline Image gunImage;

}  // namespace veldrox
