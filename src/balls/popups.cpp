/*
 * Keeps score numbers on the playfield in a few slots, where an empty text marks a slot as free.
 * Opening one saves the pixels beneath, draws the digits and saves the result. The upkeep puts
 * that picture back on each call until the time runs out, then restores the saved background and
 * frees the slot.
 */
#include "balls/popups.h"

#include "machine/clock.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/timed_step.h"

namespace veldrox {
namespace {

constexpr int kPopupAdvance = 7;
constexpr int kPopupHeight = 10;
constexpr int kCellPixels = 2;
constexpr i16 kPopupSeconds = 2;

// Rows top to bottom of each digit's 3 x 5 cells.
constexpr std::array<std::array<const char*, 5>, 10> kDigitGlyphs = {{
    {"111", "1 1", "1 1", "1 1", "111"},
    {" 1 ", "11 ", " 1 ", " 1 ", "111"},
    {"111", "  1", "111", "1  ", "111"},
    {"111", "  1", " 11", "  1", "111"},
    {"1 1", "1 1", "111", "  1", "  1"},
    {"111", "1  ", "111", "  1", "111"},
    {"111", "1  ", "111", "1 1", "111"},
    {"111", "1 1", "  1", "  1", "  1"},
    {"111", "1 1", "111", "1 1", "111"},
    {"111", "1 1", "111", "  1", "111"},
}};

bool isFree(const PopupSlot& slot) {
    return slot.text.empty();
}

// The slot with the least time left, the lowest index on a tie.
int leastTimeLeft() {
    int least = 0;
    for (int k = 1; k < kPopupSlots; ++k) {
        if (popups.slots[k].secondsLeft < popups.slots[least].secondsLeft) least = k;
    }
    return least;
}

int firstFreeSlot() {
    for (int k = 0; k < kPopupSlots; ++k) {
        if (isFree(popups.slots[k])) return k;
    }
    return -1;
}

void drawDigit(int digit, int left, int top, int colour) {
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (kDigitGlyphs[digit][row][col] != '1') continue;
            const int x = left + kCellPixels * col, y = top + kCellPixels * row;
            // Both corners are inclusive, hence the -1: column 2 of a digit at x 10 fills 14 to
            // 15.
            fillBox(x, y, x + kCellPixels - 1, y + kCellPixels - 1, colour);
        }
    }
}

}  // namespace

void clearPopups() {
    for (PopupSlot& slot : popups.slots) slot.text.clear();
}

void drawDigits(std::string_view text, int x, int y, int colour) {
    for (int n = 0; n < static_cast<int>(text.size()); ++n) {
        const char c = text[n];
        // Anything but a digit draws nothing and still takes its place.
        if (c >= '0' && c <= '9') drawDigit(c - '0', x + kPopupAdvance * n, y, colour);
    }
}

void showScorePopup(int x, int y, std::string_view text, int colour) {
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // The taken-over pop-up's picture stays on the page.
    if (firstFreeSlot() < 0) popups.slots[leastTimeLeft()].text.clear();
    // The search is repeated because the slot just emptied may be the only free one; after that
    // step it cannot return -1.
    PopupSlot& slot = popups.slots[firstFreeSlot()];
    slot.text.assign(text);
    slot.x = static_cast<i16>(x);
    slot.y = static_cast<i16>(y);
    slot.colour = static_cast<i16>(colour);
    slot.secondsLeft = kPopupSeconds;
    // The offset of the last pixel column, since a digit is 6 wide with a gap of 1: three digits
    // give 19, covering 20 columns.
    const int w = kPopupAdvance * static_cast<int>(text.size()) - 2;
    // Must come before the digits are drawn, or expiry would put the number back instead of what
    // lay under it.
    captureImage(x, y, x + w, y + kPopupHeight - 1, slot.background);
    drawDigits(text, x, y, colour);
    captureImage(x, y, x + w, y + kPopupHeight - 1, slot.picture);
}

void upkeepPopups() {
    for (PopupSlot& slot : popups.slots) {
        if (isFree(slot)) continue;
        putImage(slot.x, slot.y, slot.picture, PutMode::Pset);
        // The count starts at 2 and goes 1, 0, -1, so a pop-up ends on the call after its third
        // tick.
        if (slot.secondsLeft < 0) {
            putImage(slot.x, slot.y, slot.background, PutMode::Pset);
            slot.text.clear();
        }
    }
    const float now = seconds();
    if (hasPassed(now, popups.popupTick, 1)) {
        // One tick serves all the slots, so a new pop-up's first second may be cut short.
        popups.popupTick = now;
        for (PopupSlot& slot : popups.slots) {
            if (!isFree(slot)) slot.secondsLeft = static_cast<i16>(slot.secondsLeft - 1);
        }
    }
}

}  // namespace veldrox
