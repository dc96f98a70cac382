#pragma once
// The items: waves of small sprites that drift over the playfield, bounce off the
// walls and vanish after a few seconds unless the laser or a new wall takes them,
// and what each one does when it is taken.
#include <array>

namespace veldrox {

// Speeds of an item kind, for |dx| and |dy| alike.
struct ItemSpeedRange {
    int min, max;
};

// The kind's range now: three times as fast in Fast Motion, a third (at least 1)
// in Slow Motion.
ItemSpeedRange itemSpeedRange(int kind);
// The kind of a new item, drawn by the chain of chances that makes Turbo Booster
// Packs common and the Mirror rare.
int chooseItemKind();

// Blanks every item of the wave before the items move.
void eraseItems();
// One frame of the items: the wave timer, a new wave, motion, lives, the laser's
// pick-up and drawing. Nothing in a bonus level or with items switched off.
void itemStep();
// The item in `slot` is taken: its sound, its effect, and it leaves the field.
void collectItem(int slot);
// Collects every item of the wave that the rectangle overlaps; true when it took any.
bool collectItemsUnder(int x1, int y1, int x2, int y2);
// What an item of `kind` gives, without an item on the field (also the cheat keys).
void applyItem(int kind);
void drawItem(int slot);
// The Mirror's turning question mark at (x, y), advancing its animation when due.
void drawMirrorSprite(int x, int y);
// The drifting colours of the walls and the background while the Mirror is in force.
void mirrorDrift();

// Every slot empty and off screen, as at the start of a level.
void clearItemSlots();

}  // namespace veldrox
