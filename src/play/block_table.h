#pragma once
// Everything solid in the playfield: the borders, the walls and the growing laser.
#include <array>

#include "shell/game_state.h"

namespace veldrox {

inline constexpr int kBlockSlots = 131;
inline constexpr int kFirstWallSlot = 4;
inline constexpr int kLastWallSlot = 129;
inline constexpr int kLaserSlot = 130;
inline constexpr i16 kOffScreen = -10000;
inline constexpr int kClear = -1;  // blockOverlap found nothing

enum class FieldMode { Play, Demo };

struct BlockTable {
    std::array<i16, kBlockSlots> left, top, right, bottom, used;
    BlockTable() {
        left.fill(kOffScreen);
        top.fill(kOffScreen);
        right.fill(kOffScreen);
        bottom.fill(kOffScreen);
        used.fill(0);
    }
};
inline BlockTable blocks;

struct Playfield {
    i16 fieldLeft = 1;
    i16 fieldTop = 1;
    i16 fieldRight = 517;
    i16 fieldBottom = 348;
    double fieldArea = 179916;
    double filledArea = 0;
    i16 filledPercent = 0;
};
inline Playfield field;

void setPlayfield(FieldMode mode);
void computeFieldArea();
void clearBlockTable();
// kClear, or the highest-numbered slot overlapping the rectangle (one slot when slot >= 0).
int blockOverlap(int x1, int y1, int x2, int y2, int slot);
void drawBlock(int slot, int count);
void redrawWalls();
void addWall(int x1, int y1, int x2, int y2, int fromExplosion);
int filledPercentOf(double filledArea);

}  // namespace veldrox
