/*
 * Checks the table of rectangles that holds the borders, the walls and the laser, together with
 * the drawing and area counting that go with it. Slots 0 to 3 are the borders set by setPlayfield,
 * and addWall puts walls into the free slots from 4 up, draws them and adds their area to
 * field.filledArea. blockOverlap searches the table for a rectangle, and filledPercentOf turns the
 * area into a percentage. Edges are part of a rectangle, so widths and heights are right - left +
 * 1 and bottom - top + 1.
 */
#include "play/block_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "machine/clock.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/playfield_fixture.h"
#include "world/flow_state.h"
#include "world/palette_effects.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using BlockTableTest = PlayfieldFixture;

int fillAttr() {
    return fillColour.fillAttr;
}

std::string textAt(int row, int col, int length) {
    std::string s;
    for (int c = col; c < col + length; ++c) s += static_cast<char>(charAt(row, c));
    return s;
}

// How many random numbers `action` draws: the first number after it is found again
// in the sequence from the generator's start.
int randomDrawsOf(const std::function<void()>& action) {
    // resetClock also puts the random generator back to its start, so both passes see the same
    // sequence. If the action draws six numbers, next is the seventh, and the loop meets it after
    // six that differ.
    resetClock();
    action();
    const float next = randomUnit();
    resetClock();
    for (int draws = 0; draws < 1000; ++draws)
        if (randomUnit() == next) return draws;
    // No expected count is negative, so a number not found again makes the test fail.
    return -1;
}

// The borders are lines one pixel wide. In Play mode the field covers columns 1 to 517 and rows 1
// to 348, so they lie at columns 0 and 518 and rows 0 and 349. The lines share their corner
// pixels, which leaves no gap there.
TEST_F(BlockTableTest, BordersLieJustOutsideTheBoundsOfEachMode) {
    struct Case {
        FieldMode mode;
        Rect bounds;
        Rect top, bottom, left, right;
    };
    const Case cases[] = {
        {FieldMode::Play,
         {1, 1, 517, 348},
         {0, 0, 518, 0},
         {0, 349, 518, 349},
         {0, 0, 0, 349},
         {518, 0, 518, 349}},
        {FieldMode::Demo,
         {1, 100, 517, 329},
         {0, 99, 518, 99},
         {0, 330, 518, 330},
         {0, 99, 0, 330},
         {518, 99, 518, 330}},
    };
    for (const Case& c : cases) {
        setPlayfield(c.mode);
        EXPECT_EQ((Rect{field.fieldLeft, field.fieldTop, field.fieldRight, field.fieldBottom}),
                  c.bounds);
        EXPECT_EQ(slotRect(0), c.top);
        EXPECT_EQ(slotRect(1), c.bottom);
        EXPECT_EQ(slotRect(2), c.left);
        EXPECT_EQ(slotRect(3), c.right);
        for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(blocks.used[slot], 1);
        EXPECT_EQ(blocks.used[kFirstWallSlot], 0);
    }
}

TEST_F(BlockTableTest, FieldAreaComesFromThePlayBoundsOnly) {
    // Zeroing the area first shows that it is really computed. The result is 517 * 348 = 179916
    // although Demo mode is set, whose own bounds would give 517 * 230.
    field.fieldArea = 0;
    setPlayfield(FieldMode::Demo);
    computeFieldArea();
    EXPECT_EQ(field.fieldArea, 179916);
}

TEST_F(BlockTableTest, ClearingFreesEverySlotOffScreen) {
    addWall(10, 10, 20, 20);
    clearBlockTable();
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        EXPECT_EQ(blocks.used[slot], 0);
        EXPECT_EQ(slotRect(slot), (Rect{kOffScreen, kOffScreen, kOffScreen, kOffScreen}));
    }
    // The rectangle reaches past the screen on all sides and still meets nothing, so a cleared
    // slot needs no check of its own.
    EXPECT_EQ(blockOverlap(-5, -5, 700, 400, kAllSlots), kClear);
}

TEST_F(BlockTableTest, OverlapCountsASharedEdgeButNotATouchingOne) {
    addWall(100, 100, 120, 140);  // slot 4
    struct Case {
        Rect r;
        int slot;
        int expected;
    };
    // The wall covers columns 100 to 120 and rows 100 to 140. A rectangle ending at column 99 is
    // clear, and one ending at 100 shares a column and hits. With a slot number in place of
    // kAllSlots, that slot alone is tested.
    const Case cases[] = {
        {{90, 110, 99, 120}, kAllSlots, kClear},  // x2 = left - 1
        {{90, 110, 100, 120}, kAllSlots, 4},      // x2 = left
        {{121, 110, 130, 120}, kAllSlots, kClear},
        {{120, 110, 130, 120}, kAllSlots, 4},
        {{105, 90, 110, 99}, kAllSlots, kClear},
        {{105, 141, 110, 150}, kAllSlots, kClear},
        {{105, 140, 110, 150}, 4, 4},
        {{105, 140, 110, 150}, 5, kClear},
        {{-5, 50, 0, 60}, kAllSlots, 2},  // the left border
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockOverlap(c.r.left, c.r.top, c.r.right, c.r.bottom, c.slot), c.expected)
            << c.r.left << "," << c.r.top << "-" << c.r.right << "," << c.r.bottom;
}

TEST_F(BlockTableTest, OverlapAnswersTheHighestNumberedSlot) {
    addWall(100, 100, 200, 200);
    addWall(150, 150, 250, 250);
    setBlockSlot(kLaserSlot, 160, 160, 170, 170, 1);
    // All three rectangles cover this spot. The next one misses the laser's 160 to 170 and gets
    // the later wall, and the last lies in the first wall alone.
    EXPECT_EQ(blockOverlap(155, 155, 165, 165, kAllSlots), kLaserSlot);
    EXPECT_EQ(blockOverlap(155, 155, 158, 158, kAllSlots), 5);
    EXPECT_EQ(blockOverlap(101, 101, 102, 102, kAllSlots), 4);
}

TEST_F(BlockTableTest, WallsFillTheLowestFreeSlotsFromFour) {
    addWall(10, 10, 20, 20);
    addWall(30, 30, 40, 40);
    EXPECT_EQ(slotRect(4), (Rect{10, 10, 20, 20}));
    EXPECT_EQ(slotRect(5), (Rect{30, 30, 40, 40}));
    EXPECT_EQ(blocks.used[4], 1);
    EXPECT_EQ(blocks.used[5], 1);
    EXPECT_EQ(blocks.used[6], 0);
}

TEST_F(BlockTableTest, TextureHasOneBoxPerThousandPixelsRoundedHalfToEven) {
    struct Case {
        int width, height, boxes;
    };
    // The areas are 500, 1500, 2500 and 3500 pixels, so the quotients 0.5, 1.5, 2.5 and 3.5 go to
    // 0, 2, 2 and 4. Each box takes three random numbers, which is how the boxes are counted here.
    const Case cases[] = {{20, 25, 0}, {30, 50, 2}, {50, 50, 2}, {50, 70, 4}};
    for (const Case& c : cases) {
        setBlockSlot(4, 100, 100, 100 + c.width - 1, 100 + c.height - 1, 1);
        EXPECT_EQ(randomDrawsOf([] { drawBlock(4, false); }), 3 * c.boxes)
            << c.width << " x " << c.height;
    }
}

TEST_F(BlockTableTest, TextureBoxesStayInsideTheWall) {
    setBlockSlot(4, 100, 100, 199, 199, 1);  // 10 boxes
    randomize(7);
    drawBlock(4, false);
    int texture = 0;
    // The scan goes five pixels past the wall on every side, where a box that sticks out would
    // leave a pixel other than 0.
    for (int y = 95; y <= 205; ++y) {
        for (int x = 95; x <= 205; ++x) {
            const bool inside = x >= 100 && x <= 199 && y >= 100 && y <= 199;
            const int attr = pixelAt(x, y);
            const bool expected =
                inside ? attr == fillAttr() || attr == kTextureAttribute : attr == 0;
            EXPECT_TRUE(expected) << x << "," << y << ": " << attr;
            texture += attr == kTextureAttribute;
        }
    }
    // A wall drawn without any texture would pass the checks above, so some must be found.
    EXPECT_GT(texture, 0);
}

TEST_F(BlockTableTest, BordersAreDrawnUntexturedAndUncounted) {
    field.filledArea = 1234;
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(randomDrawsOf([slot] { drawBlock(slot, false); }), 0);
        EXPECT_EQ(pixelAt(blocks.right[slot], blocks.bottom[slot]), fillAttr());
    }
    EXPECT_EQ(field.filledArea, 1234);
}

// Each wall is 20 by 10 pixels. They share 100 pixels, yet the count goes to 400 and not 300.
// Redrawing paints the walls again without adding to it.
TEST_F(BlockTableTest, CountingAddsTheWholeAreaEvenOverAnEarlierWall) {
    addWall(10, 10, 29, 19);
    EXPECT_EQ(field.filledArea, 200);
    addWall(20, 10, 39, 19);
    EXPECT_EQ(field.filledArea, 400);
    redrawWalls();
    EXPECT_EQ(field.filledArea, 400);
    EXPECT_EQ(pixelAt(39, 19), fillAttr());
}

TEST_F(BlockTableTest, FilledPercentRoundsHalvesToEven) {
    struct Case {
        double area;
        int percent;
    };
    // Against the field area of 179916, 143032 is 79.4993 percent and gives 79, while 143933 is
    // 80.0001 percent and gives 80.
    const Case cases[] = {{143933, 80}, {143032, 79}, {0, 0}, {179916, 100}};
    for (const Case& c : cases) EXPECT_EQ(filledPercentOf(c.area), c.percent) << c.area;
}

TEST_F(BlockTableTest, ReversedWallIsReportedAndStillRecorded) {
    locate(5, 3);
    setTextColour(9);
    // The left edge lies beyond the right one. The message appears at the cursor and ends its
    // line, and the slot keeps the edges in the order given.
    addWall(200, 100, 100, 110);
    EXPECT_EQ(textAt(5, 3, 12), "ILLEGAL WALL");
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(slotRect(4), (Rect{200, 100, 100, 110}));
    EXPECT_EQ(blocks.used[4], 1);
}

TEST_F(BlockTableTest, FullTableReportsDrawsAndCountsButRecordsNothing) {
    for (int slot = kFirstWallSlot; slot <= kLastWallSlot; ++slot)
        addWall(slot, 200, slot, 200);  // one-pixel walls in a row
    // The laser's slot is filled without drawing it, so a wall that strayed into that slot would
    // show in the table or on the page.
    setBlockSlot(kLaserSlot, 400, 300, 450, 306, 1);
    const BlockTable before = blocks;
    const double filledBefore = field.filledArea;

    addWall(300, 20, 339, 39);

    for (int slot = 0; slot < kBlockSlots; ++slot) {
        EXPECT_EQ(slotRect(slot), (Rect{before.left[slot], before.top[slot], before.right[slot],
                                        before.bottom[slot]}));
        EXPECT_EQ(blocks.used[slot], before.used[slot]);
    }
    // The wall found no slot, but its 40 * 20 = 800 pixels are still painted and counted.
    EXPECT_EQ(field.filledArea, filledBefore + 40 * 20);
    EXPECT_EQ(pixelAt(339, 39), fillAttr());
    EXPECT_EQ(pixelAt(425, 303), 0);  // the laser slot was not drawn
    EXPECT_EQ(textColour(), 7);
    selectPages(0, 0);  // the page was shown
    EXPECT_EQ(textAt(1, 1, 5), "ERROR");
    EXPECT_EQ(textAt(2, 1, 25), "NO MORE FREE WALL NUMBERS");
}

}  // namespace
}  // namespace veldrox
