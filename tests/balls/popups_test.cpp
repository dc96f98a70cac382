/*
 * Checks the score pop-ups by drawing them on the page and reading single pixels back. The
 * expected digits come from a cell table kept here, so the drawing code is measured against
 * something other than itself. Time moves only when a test moves the host's clock, and a pop-up
 * changes only when its upkeep is called, so the tests alternate the two to let pop-ups run out.
 * The slots are also read directly, and an empty text marks a slot as free.
 */
#include "balls/popups.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/clock.h"
#include "machine/machine.h"
#include "support/fresh_program.h"
#include "world/ball_state.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

// Tests that loop over cases call SetUp again themselves, so it has to bring back a fresh state
// however often it runs.
class Popups : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
    }
    void waitOneFrame() { moveClockTo(host, host.elapsed() + kFrameSeconds); }
};

// Each digit's 5 rows of 3 cells, read left to right and top to bottom.
constexpr const char* kGlyphCells[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001011001111", "101101111001001",
    "111100111001111", "111100111101111", "111101001001001", "111101111101111", "111101111001111",
};

// True when the 6 x 10 glyph at (x, y) shows `cells` in `colour` on attribute 0.
bool showsGlyph(int x, int y, const char* cells, int colour) {
    // Each cell covers 2 x 2 pixels: row 7, column 3 reads cells[3 * 3 + 1], the middle cell of
    // the fourth row. Empty cells must be 0, so this holds only on a cleared background.
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 6; ++col) {
            const bool filled = cells[(row / 2) * 3 + col / 2] == '1';
            if (pixelAt(x + col, y + row) != (filled ? colour : 0)) return false;
        }
    }
    return true;
}

int filledCells(int digit) {
    int cells = 0;
    for (const char* c = kGlyphCells[digit]; *c; ++c) cells += *c == '1';
    return cells;
}

// Counts over the whole page, so a stray pixel far from any glyph is noticed as well.
int litPixels() {
    int lit = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) lit += pixelAt(x, y) != 0;
    return lit;
}

TEST_F(Popups, DigitsAreDrawnInTheGameFontSevenPixelsApart) {
    drawDigits("0123456789", 10, 20, 9);
    // A glyph is 6 wide, so a step of 7 leaves one blank column; the 9 starts at 10 + 63 = 73.
    for (int d = 0; d < 10; ++d) EXPECT_TRUE(showsGlyph(10 + 7 * d, 20, kGlyphCells[d], 9)) << d;
    clearPage();
    drawDigits("4-7", 100, 50, 12);  // anything else draws nothing but takes its place
    EXPECT_TRUE(showsGlyph(100, 50, kGlyphCells[4], 12));
    EXPECT_TRUE(showsGlyph(114, 50, kGlyphCells[7], 12));
    // The 4 has 9 filled cells and the 7 has 8, at four pixels a cell: 68 in all, with none for
    // the dash.
    EXPECT_EQ(litPixels(), 4 * (filledCells(4) + filledCells(7)));
}

TEST_F(Popups, APopupKeepsWhatLayUnderItAndItsOwnPicture) {
    // A background other than 0 tells saved pixels apart from ones that were merely never set.
    fillBox(0, 0, 639, 349, 6);
    showScorePopup(200, 100, "3000", 9);
    const PopupSlot& slot = popups.slots[0];
    EXPECT_EQ(slot.text, "3000");
    EXPECT_EQ(slot.secondsLeft, 2);
    EXPECT_EQ(slot.background.width, 27);  // w = 4 x 7 - 2, both ends included
    EXPECT_EQ(slot.background.height, 10);
    EXPECT_EQ(slot.picture.width, 27);
    EXPECT_EQ(slot.picture.height, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 27; ++x) {
            EXPECT_EQ(slot.background.pixels[y * 27 + x], 6);
            EXPECT_EQ(slot.picture.pixels[y * 27 + x], pixelAt(200 + x, 100 + y));
        }
    }
    EXPECT_EQ(pixelAt(200, 100), 9);
}

TEST_F(Popups, NegativeCornersMoveToTheScreenEdge) {
    showScorePopup(-20, -3, "5", 9);
    EXPECT_EQ(popups.slots[0].x, 0);
    EXPECT_EQ(popups.slots[0].y, 0);
    EXPECT_TRUE(showsGlyph(0, 0, kGlyphCells[5], 9));
}

TEST_F(Popups, AFourthPopupTakesOverTheSlotWithTheLeastTimeLeft) {
    struct Case {
        std::array<int, 3> secondsLeft;
        int taken;
    };
    // The least time left decides and the lowest index wins a tie, as in {2, 2, 2} and {0, 0, 1}.
    // A slot at 0 still holds its pop-up.
    const Case cases[] = {{{2, 2, 2}, 0}, {{2, 1, 2}, 1}, {{1, 2, 0}, 2}, {{0, 0, 1}, 0}};
    for (const Case& c : cases) {
        SetUp();
        for (int k = 0; k < 3; ++k) {
            showScorePopup(10 + 50 * k, 10, std::to_string(k + 1), 9);
            // Set after the opening, which gives each pop-up 2 seconds of its own.
            popups.slots[k].secondsLeft = static_cast<i16>(c.secondsLeft[k]);
        }
        showScorePopup(300, 200, "4", 9);
        for (int k = 0; k < 3; ++k) {
            const std::string expected = k == c.taken ? "4" : std::to_string(k + 1);
            EXPECT_EQ(popups.slots[k].text, expected) << k;
        }
        EXPECT_EQ(popups.slots[c.taken].secondsLeft, 2);
        // The digits of the pop-up taken over stay on the playfield.
        for (int frame = 0; frame < 400; ++frame) {
            upkeepPopups();
            waitOneFrame();
        }
        EXPECT_TRUE(showsGlyph(10 + 50 * c.taken, 10, kGlyphCells[c.taken + 1], 9));
        // The two pop-ups left alone and the new one have put back their black background; only
        // the digit that lost its slot is still lit.
        EXPECT_EQ(litPixels(), 4 * filledCells(c.taken + 1));
    }
}

TEST_F(Popups, APopupShowsForTwoToThreeSecondsAndThenRestoresItsBackground) {
    struct Case {
        float sinceCountdown;  // how long before the opening the last countdown step was
        double closesAfterAtLeast, closesAfterAtMost;
    };
    // The countdown step is shared, not started by the opening. Going from 2 to below 0 takes
    // three steps: 3 seconds after a fresh step, but 0.05 + 1 + 1 = 2.05 when the last one was
    // 0.95 seconds ago.
    for (const Case c : {Case{0, 3.0, 3.25}, Case{0.95f, 2.0, 2.3}}) {
        SetUp();
        fillBox(0, 0, 639, 349, 6);
        popups.popupTick = seconds() - c.sinceCountdown;
        showScorePopup(50, 60, "700", 11);
        const double opened = host.elapsed();
        fillBox(50, 60, 69, 69, 0);  // a ball's erase cut into it
        upkeepPopups();
        EXPECT_EQ(pixelAt(50, 60), 11);  // drawn again from its picture
        // An empty cell inside the 7: the picture holds the background between the strokes too, so
        // the cut is mended there as well.
        EXPECT_EQ(pixelAt(52, 62), 6);
        // The limit of 5 seconds ends the loop when the pop-up never closes; the bounds below then
        // fail.
        while (!popups.slots[0].text.empty() && host.elapsed() - opened < 5) {
            waitOneFrame();
            upkeepPopups();
        }
        const double shown = host.elapsed() - opened;
        EXPECT_GE(shown, c.closesAfterAtLeast) << c.sinceCountdown;
        EXPECT_LE(shown, c.closesAfterAtMost) << c.sinceCountdown;
        for (int y = 60; y < 70; ++y)
            for (int x = 50; x < 70; ++x) EXPECT_EQ(pixelAt(x, y), 6);
    }
}

TEST_F(Popups, ClearingFreesEverySlotAndLeavesThePictures) {
    for (int k = 0; k < 3; ++k) showScorePopup(10 + 50 * k, 10, "9", 9);
    clearPopups();
    for (const PopupSlot& slot : popups.slots) EXPECT_TRUE(slot.text.empty());
    // Runs well past a pop-up's time: a slot that was cleared must not put its background back
    // later.
    for (int frame = 0; frame < 300; ++frame) {
        upkeepPopups();
        waitOneFrame();
    }
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(showsGlyph(10 + 50 * k, 10, kGlyphCells[9], 9));
}

}  // namespace
}  // namespace veldrox
