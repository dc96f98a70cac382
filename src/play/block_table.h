#pragma once
// Everything solid in the playfield: the borders, the walls and the growing laser.
#include <array>

#include "base/pixel_box.h"
#include "world/play_state.h"

namespace veldrox {

inline constexpr int kClear = -1;  // blockOverlap found nothing
inline constexpr int kAllSlots = -1;

inline constexpr int kTextureAttribute = 12;

enum class FieldMode { Play, Demo };

// The bounds of the mode and the four borders in slots 0-3; the walls stay.
void setPlayfield(FieldMode mode);
// fieldArea from the Play bounds, whatever bounds are in force.
void computeFieldArea();
// Every slot free: used 0 and every edge off screen.
void clearBlockTable();
void setBlockSlot(int slot, int left, int top, int right, int bottom, int used);
// used 0 and every edge off screen, so the slot overlaps nothing.
void freeBlockSlot(int slot);
// The slot's rectangle.
PixelBox blockBox(int slot);
// kClear, or the highest-numbered slot overlapping the rectangle; a slot >= 0 tests that one only.
int blockOverlap(int x1, int y1, int x2, int y2, int slot);
// Fills the slot in the wall colour, counts its area into the filled area when
// `counted`, and textures walls.
void drawBlock(int slot, bool counted);
// Every border and wall drawn again, uncounted.
void redrawWalls();
// Records, draws and counts a new wall; collects what lies under it first, and has
// the caller's redraws made when it took anything.
void addWall(int x1, int y1, int x2, int y2, const CollectRedraws& redraws = {});
// Collects the items and the multiplier under a new wall; true when it took anything.
bool collectUnderWall(int x1, int y1, int x2, int y2, Redraw showMultiplier = nullptr);
inline constexpr int kNoBlockAhead = -1;
// The nearest wall or border (the laser slot is not one) ahead of something that moves
// or grows along x (alongX) or y, toward higher coordinates (step +1) or lower ones
// (step -1): the smallest e in 0 ... reach with a slot whose facing edge lies at
// firstPixel + step * e and which covers part of crossLow ... crossHigh across the
// way; kNoBlockAhead when none is that near.
int distanceToFacingEdge(bool alongX, int step, int firstPixel, int reach, int crossLow,
                         int crossHigh);
// filledArea as a whole percentage of fieldArea, halves to even.
int filledPercentOf(double filledArea);
// A random corner for a box of the given size inside the playfield, a pixel clear
// of the borders: the place items and the multiplier try, as many times as this
// before they give up.
int randomFieldLeft(int width);
int randomFieldTop(int height);
inline constexpr int kPlacementTries = 10001;

}  // namespace veldrox
