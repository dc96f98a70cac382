/*
 * Keeps the booster and magnet state in `magnets` and the stock in `game`. handleItemKeys turns
 * the frame's key into a toggle, and arming either one disarms the other. While a magnet is armed,
 * its field is worked out afresh on every call, because it depends on where the gun stands. Walls
 * beside, above and below the gun bound that field, and a left edge of kOffScreen marks that there
 * is none. activateMagnet then turns the armed state into a pushing one and uses up one magnet.
 */
#include "play/magnets.h"

#include <string>

#include "machine/clock.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/timed_step.h"

namespace veldrox {
namespace {

constexpr int kTurboKey = 1;
constexpr int kMagnetKey = 2;
constexpr i16 kMagnetSeconds = 7;
constexpr i16 kFieldUnbounded = 10000;

bool isControlKey(const std::string& key, int which) {
    // The length test comes first, so an empty key never has its first character read and longer
    // keys never match.
    return key.size() == 1 && key[0] == controlKeys[which];
}

bool laserOut() {
    return laser.laserOn;
}

// One axis of the jitter: 0 or 1 pixel, then a second draw picks the direction.
int jitterStep() {
    const int step = randomBelow(2);
    return randomBelow(2) == 0 ? -step : step;
}

void toggleTurbo() {
    // Only an armed magnet gives way; one that is already pushing keeps its mode.
    if (magnets.mode == MagnetMode::Armed) magnets.mode = MagnetMode::Idle;
    magnets.turboArmed = magnets.turboArmed ? 0 : 1;
    if (magnets.turboArmed) playEffect(Effect::TurboArmed, false);
}

void toggleMagnet() {
    magnets.turboArmed = false;
    magnets.mode = magnets.mode == MagnetMode::Armed ? MagnetMode::Idle : MagnetMode::Armed;
    // Marks the field as absent until findMagnetField fills it, so no outline is drawn from an
    // earlier arming.
    magnets.magnetField[0] = kOffScreen;
}

struct FieldBox {
    int left = kOffScreen, top = kOffScreen, right = kFieldUnbounded, bottom = kFieldUnbounded;
};

// Moves each side of the room in to the nearest block that covers the gun's whole
// height (for left and right) or whole width (for top and bottom).
void closeInOnGun(FieldBox& room, const PixelBox& gun) {
    // Only walls wholly to one side of the gun count, and the nearest wins. With the gun's left at
    // 100, blocks ending at 60 and then 80 move room.left to 61 and then 81; one ending at 40
    // changes nothing.
    for (int b = 0; b <= kLastWallSlot; ++b) {
        const int left = blocks.left[b], top = blocks.top[b];
        const int right = blocks.right[b], bottom = blocks.bottom[b];
        if (top <= gun.top && bottom >= gun.bottom) {
            if (right < gun.left && right + 1 > room.left) room.left = right + 1;
            if (left > gun.right && left - 1 < room.right) room.right = left - 1;
        }
        if (left <= gun.left && right >= gun.right) {
            if (bottom < gun.top && bottom + 1 > room.top) room.top = bottom + 1;
            if (top > gun.bottom && top - 1 < room.bottom) room.bottom = top - 1;
        }
    }
}

// A wall that juts into the room leaves no clean rectangle for the magnet.
void rejectIfEntered(FieldBox& room) {
    for (int b = 0; b <= kLastWallSlot; ++b) {
        // The default box has its left at kOffScreen, the mark for no field. Later blocks can only
        // reset it to the same box again.
        if (overlaps(blockBox(b), {room.left, room.top, room.right, room.bottom}))
            room = FieldBox{};
    }
}

}  // namespace

void refillUnlimitedStock() {
    if (!game.cheatFlags[Cheat::UnlimitedStock]) return;
    game.turboCount = kMostStock;
    game.magnetCount = kMostStock;
}

void turboJitter() {
    if (!magnets.turboArmed || laserOut()) return;
    const int dx = jitterStep();
    const int dy = jitterStep();
    pointer.gunX = static_cast<i16>(pointer.gunX + dx);
    pointer.gunY = static_cast<i16>(pointer.gunY + dy);
}

void handleItemKeys() {
    const std::string& key = frameState.frameKey;
    const bool turboKey = isControlKey(key, kTurboKey);
    const bool magnetKey = isControlKey(key, kMagnetKey);
    if (turboKey && game.turboCount == 0) playEffect(Effect::StockEmpty, false);
    if (magnetKey && game.magnetCount == 0) playEffect(Effect::StockEmpty, false);
    if (turboKey && game.turboCount > 0 && !laserOut()) toggleTurbo();
    // An active magnet ignores its key until it ends.
    const bool magnetIdleOrArmed =
        magnets.mode == MagnetMode::Idle || magnets.mode == MagnetMode::Armed;
    // Arming needs stock but takes none; activateMagnet does that.
    if (magnetKey && game.magnetCount > 0 && !laserOut() && magnetIdleOrArmed) toggleMagnet();
    if (magnets.mode == MagnetMode::Armed) findMagnetField();
}

void findMagnetField() {
    FieldBox room;
    // The room must be closed in first: the box it starts from is so wide that walls around the
    // gun would count as jutting in.
    closeInOnGun(room, gunBody());
    rejectIfEntered(room);
    magnets.magnetField = {static_cast<i16>(room.left), static_cast<i16>(room.top),
                           static_cast<i16>(room.right), static_cast<i16>(room.bottom)};
}

// With blinkTime at 5.0 the result is 0 until 5.1, then lit until about 5.3, when the cycle
// restarts. The colour is chosen before the restart, so that last call still returns it lit.
int blinkColour() {
    int colour = 0;
    const float now = seconds();
    if (now >= magnets.blinkTime + 0.1f) {
        if (magnets.turboArmed && !laser.laserOn) colour = 10;
        if (magnets.mode == MagnetMode::Armed) colour = 12;
    }
    if (hasPassed(now, magnets.blinkTime, 0.3f)) magnets.blinkTime = now;
    return colour;
}

void eraseMagnetOutline() {
    // modeShown holds the mode of the previous call, so one more erasure follows after the magnet
    // leaves the armed state.
    if (magnets.mode == MagnetMode::Armed || magnets.modeShown == MagnetMode::Armed)
        drawMagnetOutline(0);
    magnets.modeShown = magnets.mode;
}

// Checks neither mode, field nor stock, so the caller must have done so.
void activateMagnet() {
    playEffect(Effect::MagnetStarted, false);
    laser.clickArmed = false;
    magnets.mode = game.gunOrientation == kHorizontal ? MagnetMode::PushingSideways
                                                      : MagnetMode::PushingUpDown;
    game.magnetCount = static_cast<i16>(game.magnetCount - 1);
    magnets.magnetSecondsLeft = kMagnetSeconds;
}

void drawMagnetOutline(int attribute) {
    const auto& [left, top, right, bottom] = magnets.magnetField;
    if (left == kOffScreen) return;
    drawBox(left, top, right, bottom, attribute);
    // A horizontal gun parts the balls left and right, so the line runs up and down.
    if (game.gunOrientation == kVertical) {
        // Halves are kept: edges 10 and 21 give 15.5.
        const double middle = (top + bottom) / 2.0;
        drawLine(left, middle, right, middle, attribute);
    } else {
        const double middle = (left + right) / 2.0;
        drawLine(middle, top, middle, bottom, attribute);
    }
}

}  // namespace veldrox
