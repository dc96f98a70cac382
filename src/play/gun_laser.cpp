#include "play/gun_laser.h"

#include <array>

#include "machine/clock.h"
#include "play/block_table.h"
#include "play/magnets.h"
#include "world/ball_box.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/palette_effects.h"
#include "world/play_state.h"
#include "world/sound_effects.h"

namespace veldrox {
namespace {

constexpr int kGunAttribute = 7;
constexpr int kGunEndAttribute = 8;
constexpr int kLaserHalfThickH = 3;  // one row thinner than the gun on each side
constexpr int kLaserHalfThickV = 4;

bool horizontalGun() {
    return game.gunOrientation == kHorizontal;
}

void limitTo(i16& value, int low, int high) {
    if (value < low) value = static_cast<i16>(low);
    if (value > high) value = static_cast<i16>(high);
}

// An armed magnet with a valid field takes the click instead of the gun; without a
// valid field it stays armed and the click is the gun's.
bool magnetTakesClick() {
    return magnets.mode == MagnetMode::Armed && magnets.magnetField[0] != kOffScreen;
}

// The gun's body lengthened by one pixel at both ends: a shot needs that pixel free.
PixelBox firingTestBox() {
    PixelBox box = gunBody();
    if (horizontalGun()) {
        --box.left;
        ++box.right;
    } else {
        --box.top;
        ++box.bottom;
    }
    return box;
}

void stopEnd(int distance, i16& arm, bool& done) {
    if (distance == kNoBlockAhead) return;
    done = true;
    arm = static_cast<i16>(arm + distance);
}

// Three chevrons at each end of the gun, pointing outward along its long side.
void drawChevrons(int x, int y, bool horizontal, int colour) {
    const int firstGap = horizontal ? 6 : 3;
    // A line given along and across the gun, from its centre.
    const auto line = [&](int along1, int across1, int along2, int across2) {
        if (horizontal)
            drawLine(x + along1, y + across1, x + along2, y + across2, colour);
        else
            drawLine(x + across1, y + along1, x + across2, y + along2, colour);
    };
    for (int h = firstGap; h <= firstGap + 6; h += 3) {
        for (const int end : {-1, 1}) {
            line(end * h, -3, end * (h + 3), 0);
            line(end * h, 3, end * (h + 3), 0);
        }
    }
}

}  // namespace

PixelBox gunBody() {
    const int x = pointer.gunX, y = pointer.gunY;
    if (horizontalGun())
        return {x - laser.gunHalfWidthH, y - laser.gunHalfHeightH, x + laser.gunHalfWidthH,
                y + laser.gunHalfHeightH};
    return {x - laser.gunHalfWidthV, y - laser.gunHalfHeightV, x + laser.gunHalfWidthV,
            y + laser.gunHalfHeightV};
}

PixelBox laserBox() {
    const int x = laser.laserOriginX, y = laser.laserOriginY;
    if (laser.laserOrientation == kHorizontal)
        return {x - laser.gunHalfWidthH - 1 - laser.lowArm, y - kLaserHalfThickH,
                x + laser.gunHalfWidthH + 1 + laser.highArm, y + kLaserHalfThickH};
    return {x - kLaserHalfThickV, y - laser.gunHalfHeightV - 1 - laser.lowArm, x + kLaserHalfThickV,
            y + laser.gunHalfHeightV + 1 + laser.highArm};
}

void limitGun() {
    // Flush with the edge along the short side; one pixel free beyond each end.
    const int halfWidth = horizontalGun() ? laser.gunHalfWidthH + 1 : laser.gunHalfWidthV;
    const int halfHeight = horizontalGun() ? laser.gunHalfHeightH : laser.gunHalfHeightV + 1;
    limitTo(pointer.gunY, field.fieldTop + halfHeight, field.fieldBottom - halfHeight);
    limitTo(pointer.gunX, field.fieldLeft + halfWidth, field.fieldRight - halfWidth);
}

void freeLaserSlot() {
    if (!laser.laserOn) freeBlockSlot(kLaserSlot);
}

void fire() {
    if (laser.laserOn || pointer.mouseButtons != 1) return;
    const PixelBox test = firingTestBox();
    const bool gunFree =
        blockOverlap(test.left, test.top, test.right, test.bottom, kAllSlots) == kClear;
    if (magnetTakesClick()) {
        activateMagnet();
        return;
    }
    // A refused click leaves the button held, so it fires once the gun is free.
    if (!gunFree) return;
    laser.laserOn = true;
    laser.clickArmed = false;
    laser.laserOriginX = pointer.gunX;
    laser.laserOriginY = pointer.gunY;
    laser.lowArm = laser.highArm = 0;
    laser.lowArmDone = laser.highArmDone = false;
    pointer.mouseButtons = 0;
    laser.laserOrientation = game.gunOrientation;
    laser.laserSpeed = kLaserBaseSpeed;
    if (magnets.turboArmed) {
        laser.laserSpeed = kTurboLaserSpeed;
        --game.turboCount;
    }
    playEffect(Effect::LaserFired, false);
}

// Catches the balls the laser grew into in the last frame; the ball engine catches
// the ones that run into it.
void laserContactTest() {
    laser.laserHitBall = -1;
    if (!laser.laserOn) return;
    for (int i = 0; i < game.ballCount; ++i) {
        setBallBox(i);
        const int right = balls.x[i] + balls.width[i] - 1;
        const int bottom = balls.y[i] + balls.height[i] - 1;
        if (blockOverlap(balls.x[i], balls.y[i], right, bottom, kLaserSlot) != kClear) {
            laser.laserHitBall = static_cast<i16>(i);
            laser.laserHit = true;
            laser.laserOn = false;
            return;
        }
    }
}

void growLaser() {
    if (!laser.laserOn) return;
    laser.lowArmDone = laser.highArmDone = false;
    const int x = laser.laserOriginX, y = laser.laserOriginY;
    // Each end grows from the pixel beyond it, across the laser's rows (columns).
    const bool alongX = laser.laserOrientation == kHorizontal;
    const int centre = alongX ? x : y;
    const int halfLength = alongX ? laser.gunHalfWidthH : laser.gunHalfHeightV;
    const int across = alongX ? y : x;
    const int halfThick = alongX ? kLaserHalfThickH : kLaserHalfThickV;
    const int lowDistance =
        distanceToFacingEdge(alongX, -1, centre - laser.lowArm - halfLength - 2, laser.laserSpeed,
                             across - halfThick, across + halfThick);
    const int highDistance =
        distanceToFacingEdge(alongX, 1, centre + laser.highArm + halfLength + 2, laser.laserSpeed,
                             across - halfThick, across + halfThick);
    stopEnd(lowDistance, laser.lowArm, laser.lowArmDone);
    stopEnd(highDistance, laser.highArm, laser.highArmDone);
    if (!laser.lowArmDone) laser.lowArm = static_cast<i16>(laser.lowArm + laser.laserSpeed);
    if (!laser.highArmDone) laser.highArm = static_cast<i16>(laser.highArm + laser.laserSpeed);
}

void drawLaser() {
    const bool turbo = magnets.turboArmed;
    laser.laserColour = static_cast<i16>(turbo ? kTurboLaserAttribute : kLaserAttribute);
    if (!laser.laserOn) return;
    const PixelBox box = laserBox();
    setBlockSlot(kLaserSlot, box.left, box.top, box.right, box.bottom, 1);
    fillBox(box.left, box.top, box.right, box.bottom, 0);
    // Every other pixel of every other row may light up; a turbo laser is denser.
    const int chance = turbo ? 2 : 4;
    for (int x = box.left; x <= box.right; x += 2) {
        for (int y = box.top; y <= box.bottom; y += 2) {
            setPixel(x, y, 0);
            if (randomBelow(chance) == 0) setPixel(x, y, laser.laserColour);
        }
    }
}

void captureUnderGun() {
    const PixelBox body = gunBody();
    captureImage(body.left, body.top, body.right, body.bottom, gunImage);
}

void restoreUnderGun() {
    const PixelBox body = gunBody();
    putImage(body.left, body.top, gunImage, PutMode::Pset);
}

// The background is black again in the frame after the hit, because laserHit has
// changed back by then: the white flash lasts exactly one frame.
void loseLifeIfHit() {
    const bool unlimitedLives = game.cheatFlags[Cheat::UnlimitedLives];
    if (laser.laserHit != laser.laserHitSeen) {
        setColour(0, 0, 0, 0);
        laser.laserHitSeen = laser.laserHit;
    }
    if (!laser.laserHit) return;
    // A booster spent on the lost shot is gone.
    magnets.turboArmed = false;
    if (!unlimitedLives) setColour(0, 63, 63, 63);
    const PixelBox box = laserBox();
    fillBox(box.left, box.top, box.right, box.bottom, 0);
    captureUnderGun();
    laser.laserHit = false;
    laser.laserOn = false;
    if (game.bonusLevel == 0 && !unlimitedLives) game.lives -= 1;
    playEffect(Effect::LaserBroken, false);
}

void drawGun(int blinkColour) {
    if (game.lives < 0) return;
    const int x = pointer.gunX, y = pointer.gunY;
    const PixelBox body = gunBody();
    fillBox(body.left, body.top, body.right, body.bottom, kGunAttribute);
    if (horizontalGun()) {
        drawLine(body.left, body.top, body.left, body.bottom, kGunEndAttribute);
        drawLine(body.right, body.top, body.right, body.bottom, kGunEndAttribute);
    } else {
        drawLine(body.left, body.top, body.right, body.top, kGunEndAttribute);
        drawLine(body.left, body.bottom, body.right, body.bottom, kGunEndAttribute);
    }
    drawChevrons(x, y, horizontalGun(), blinkColour);
}

}  // namespace veldrox
