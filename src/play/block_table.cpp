#include "play/block_table.h"

#include "base/conversions.h"
#include "machine/clock.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/items.h"
#include "play/multiplier.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/palette_effects.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

constexpr int kNoFreeSlot = -1;
constexpr int kTextureMaxSide = 5;  // box sides 0-4 pixels beyond the corner
constexpr double kPixelsPerTextureBox = 1000;

struct Bounds {
    i16 left, top, right, bottom;
};
constexpr Bounds kPlayBounds{1, 1, 517, 348};
constexpr Bounds kDemoBounds{1, 100, 517, 329};

double rectangleArea(int left, int top, int right, int bottom) {
    return static_cast<double>(right - left + 1) * static_cast<double>(bottom - top + 1);
}

// Small box outlines scattered over the wall, about one per 1000 pixels, anew each time.
void drawTexture(int left, int top, int right, int bottom) {
    const int boxes = roundHalfEven(rectangleArea(left, top, right, bottom) / kPixelsPerTextureBox);
    for (int i = 0; i < boxes; ++i) {
        const int dx = randomBelow(right - left);
        const int dy = randomBelow(bottom - top);
        const int s = randomBelow(kTextureMaxSide);
        if (left + dx + s <= right && top + dy + s <= bottom)
            drawBox(left + dx, top + dy, left + dx + s, top + dy + s, kTextureAttribute);
    }
}

void drawWallRectangle(int left, int top, int right, int bottom, bool counted, bool textured) {
    fillBox(left, top, right, bottom, fillColour.fillAttr);
    if (counted) field.filledArea += rectangleArea(left, top, right, bottom);
    if (textured) drawTexture(left, top, right, bottom);
}

int firstFreeWallSlot() {
    for (int slot = 0; slot <= kLastWallSlot; ++slot)
        if (blocks.used[slot] == 0) return slot;
    return kNoFreeSlot;
}

void reportFullTable() {
    setTextColour(7);
    locate(1, 1);
    printText("ERROR", true);
    printText("NO MORE FREE WALL NUMBERS", true);
    showDrawingPage();
}

}  // namespace

void setPlayfield(FieldMode mode) {
    const Bounds& b = mode == FieldMode::Play ? kPlayBounds : kDemoBounds;
    field.fieldLeft = b.left;
    field.fieldTop = b.top;
    field.fieldRight = b.right;
    field.fieldBottom = b.bottom;
    setBlockSlot(0, b.left - 1, b.top - 1, b.right + 1, b.top - 1, 1);
    setBlockSlot(1, b.left - 1, b.bottom + 1, b.right + 1, b.bottom + 1, 1);
    setBlockSlot(2, b.left - 1, b.top - 1, b.left - 1, b.bottom + 1, 1);
    setBlockSlot(3, b.right + 1, b.top - 1, b.right + 1, b.bottom + 1, 1);
}

void computeFieldArea() {
    double area = 0;
    for (int row = kPlayBounds.top; row <= kPlayBounds.bottom; ++row)
        area += kPlayBounds.right - kPlayBounds.left + 1;
    field.fieldArea = area;
}

void setBlockSlot(int slot, int left, int top, int right, int bottom, int used) {
    blocks.left[slot] = static_cast<i16>(left);
    blocks.top[slot] = static_cast<i16>(top);
    blocks.right[slot] = static_cast<i16>(right);
    blocks.bottom[slot] = static_cast<i16>(bottom);
    blocks.used[slot] = static_cast<i16>(used);
}

void freeBlockSlot(int slot) {
    setBlockSlot(slot, kOffScreen, kOffScreen, kOffScreen, kOffScreen, 0);
}

void clearBlockTable() {
    for (int slot = 0; slot < kBlockSlots; ++slot) freeBlockSlot(slot);
}

PixelBox blockBox(int slot) {
    return {blocks.left[slot], blocks.top[slot], blocks.right[slot], blocks.bottom[slot]};
}

int blockOverlap(int x1, int y1, int x2, int y2, int slot) {
    const PixelBox box{x1, y1, x2, y2};
    if (slot >= 0) return slot < kBlockSlots && overlaps(box, blockBox(slot)) ? slot : kClear;
    for (int b = kBlockSlots - 1; b >= 0; --b)
        if (overlaps(box, blockBox(b))) return b;
    return kClear;
}

void drawBlock(int slot, bool counted) {
    drawWallRectangle(blocks.left[slot], blocks.top[slot], blocks.right[slot], blocks.bottom[slot],
                      counted, slot >= kFirstWallSlot);
}

void redrawWalls() {
    for (int slot = 0; slot <= kLastWallSlot; ++slot)
        if (blocks.used[slot] == 1) drawBlock(slot, false);
}

// Both are collected: a wall may take items and the multiplier at once.
bool collectUnderWall(int x1, int y1, int x2, int y2, Redraw showMultiplier) {
    const bool tookItems = collectItemsUnder(x1, y1, x2, y2);
    const bool tookMultiplier = collectMultiplierUnder(x1, y1, x2, y2, showMultiplier);
    return tookItems || tookMultiplier;
}

// With every wall slot taken the wall cannot be recorded, so balls will pass through
// it. It is still drawn and counted: the player sees the wall the shot earned, the
// fill goes on rising and the level can still be finished. The laser slot is left
// alone, and nothing outside the table is read or written.
void addWall(int x1, int y1, int x2, int y2, const CollectRedraws& redraws) {
    if (x1 > x2 || y1 > y2) printText("ILLEGAL WALL", true);
    const int slot = firstFreeWallSlot();
    if (slot == kNoFreeSlot)
        reportFullTable();
    else
        setBlockSlot(slot, x1, y1, x2, y2, 1);
    // Erasing what was collected may have cut into the balls.
    if (collectUnderWall(x1, y1, x2, y2, redraws.multiplier) && redraws.balls) redraws.balls();
    if (slot == kNoFreeSlot)
        drawWallRectangle(x1, y1, x2, y2, true, true);
    else
        drawBlock(slot, true);
}

// Scanning every slot once for the smallest e finds what trying each e in turn over
// all slots finds.
int distanceToFacingEdge(bool alongX, int step, int firstPixel, int reach, int crossLow,
                         int crossHigh) {
    const auto& facing =
        alongX ? (step > 0 ? blocks.left : blocks.right) : (step > 0 ? blocks.top : blocks.bottom);
    const auto& crossStart = alongX ? blocks.top : blocks.left;
    const auto& crossEnd = alongX ? blocks.bottom : blocks.right;
    int nearest = kNoBlockAhead;
    for (int b = 0; b <= kLastWallSlot; ++b) {
        if (crossStart[b] > crossHigh || crossEnd[b] < crossLow) continue;
        const int e = (facing[b] - firstPixel) * step;
        if (e >= 0 && e <= reach && (nearest == kNoBlockAhead || e < nearest)) nearest = e;
    }
    return nearest;
}

int filledPercentOf(double filledArea) {
    return roundHalfEven(filledArea / field.fieldArea * 100);
}

int randomFieldLeft(int width) {
    return field.fieldLeft + 1 + randomBelow(field.fieldRight - width - field.fieldLeft - 2);
}

int randomFieldTop(int height) {
    return field.fieldTop + 1 + randomBelow(field.fieldBottom - height - field.fieldTop - 2);
}

}  // namespace veldrox
