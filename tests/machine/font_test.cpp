/*
 * Checks the glyph table by the shapes its bits form, without a second copy of the table to
 * compare with. The small helpers turn a glyph's bits into sets of lit columns or rows, and the
 * tests compare those sets between glyphs. Codes 179, 186, 196 and 205, the straight single and
 * double lines, act as the yardstick: one test proves they run evenly across the cell, and the
 * next measures the edges of all box pieces against them. The remaining tests cover blank and
 * duplicate glyphs, unbroken strokes and solid blocks.
 */
#include "machine/font.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace veldrox {
namespace {

bool lit(int code, int row, int col) {
    // The highest bit is the leftmost pixel: in 0xF0 columns 0 to 3 are lit, as 0x80 >> 3 is 0x10.
    // Row and column must lie inside the cell, because nothing here checks them.
    return (kFont[code][row] & (0x80 >> col)) != 0;
}

bool blank(const Glyph& glyph) {
    for (const std::uint8_t bits : glyph)
        if (bits != 0) return false;
    return true;
}

// The columns lit on a glyph's top or bottom row, or the rows lit on its left or right column:
// where its lines leave the cell.
std::set<int> litColumns(int code, int row) {
    std::set<int> columns;
    for (int col = 0; col < kGlyphWidth; ++col)
        if (lit(code, row, col)) columns.insert(col);
    return columns;
}

std::set<int> litRows(int code, int col) {
    std::set<int> rows;
    for (int row = 0; row < kGlyphHeight; ++row)
        if (lit(code, row, col)) rows.insert(row);
    return rows;
}

TEST(FontTest, SpaceAndTheTwoBlankCodesShowNothing) {
    EXPECT_TRUE(blank(kFont[0]));
    EXPECT_TRUE(blank(kFont[32]));
    EXPECT_TRUE(blank(kFont[255]));
}

TEST(FontTest, EveryOtherGlyphIsVisibleAndUnlikeAllOthers) {
    std::map<Glyph, int> seen;
    for (int code = 1; code < 255; ++code) {
        // Space is meant to be blank, as are codes 0 and 255, which the loop bounds leave out.
        if (code == 32) continue;
        EXPECT_FALSE(blank(kFont[code])) << "glyph " << code << " is blank";
        // emplace keeps the entry already there, so on a duplicate it->second is the earlier code
        // and the message can name both glyphs.
        const auto [it, fresh] = seen.emplace(kFont[code], code);
        EXPECT_TRUE(fresh) << "glyphs " << it->second << " and " << code << " are the same";
    }
}

TEST(FontTest, StraightBoxLinesCrossTheWholeCell) {
    // Single lines: one pixel wide; double lines: two lines with a gap between.
    ASSERT_EQ(litColumns(179, 0).size(), 1u);
    // These sizes are asserted, not just expected, because begin() is dereferenced further down
    // and an empty set has no first element.
    ASSERT_EQ(litRows(196, 0).size(), 1u);
    ASSERT_EQ(litColumns(186, 0).size(), 2u);
    ASSERT_EQ(litRows(205, 0).size(), 2u);
    for (int row = 0; row < kGlyphHeight; ++row) {
        EXPECT_EQ(litColumns(179, row), litColumns(179, 0)) << "row " << row;
        EXPECT_EQ(litColumns(186, row), litColumns(186, 0)) << "row " << row;
    }
    for (int col = 0; col < kGlyphWidth; ++col) {
        EXPECT_EQ(litRows(196, col), litRows(196, 0)) << "column " << col;
        EXPECT_EQ(litRows(205, col), litRows(205, 0)) << "column " << col;
    }
    // The gap is the column just right of the double line's first stroke: strokes in columns 2 and
    // 4 would put it at 3, and the single line must then be exactly there.
    const int gap = *litColumns(186, 0).begin() + 1;
    EXPECT_FALSE(lit(186, 0, gap));
    EXPECT_EQ(litColumns(179, 0), std::set<int>{gap});  // double lines flank the single one
    // The double line has just two rows, so finding one directly above and one directly below the
    // single line settles both.
    EXPECT_EQ(litRows(205, 0).count(*litRows(196, 0).begin() - 1), 1u);
    EXPECT_EQ(litRows(205, 0).count(*litRows(196, 0).begin() + 1), 1u);
}

TEST(FontTest, BoxPiecesMeetTheirNeighboursAtTheSameLines) {
    // For each box-drawing glyph, the weight (0 none, 1 single, 2 double) of its arm
    // towards the top, bottom, left and right edge of the cell.
    struct Arms {
        int code, up, down, left, right;
    };
    const std::vector<Arms> pieces = {
        {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0},
        {183, 0, 2, 1, 0}, {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0},
        {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0}, {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0},
        {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1}, {194, 0, 1, 1, 1},
        {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
        {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2},
        {203, 0, 2, 2, 2}, {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2},
        {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1}, {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1},
        {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2}, {214, 0, 2, 0, 1},
        {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
    };
    const std::set<int> none;
    // Indexed by an arm's weight, so weights must stay within 0 to 2. Code 181 with arms 1, 1, 2,
    // 0 must show the column of 179 at top and bottom, the rows of 205 at the left and nothing at
    // the right.
    const std::set<int> columns[] = {none, litColumns(179, 0), litColumns(186, 0)};
    const std::set<int> rows[] = {none, litRows(196, 0), litRows(205, 0)};
    const int last_row = kGlyphHeight - 1, last_col = kGlyphWidth - 1;
    for (const Arms& p : pieces) {
        // Whole sets are compared, so a stray pixel on an edge fails just as a missing one does,
        // and an arm of weight 0 demands a dark edge.
        EXPECT_EQ(litColumns(p.code, 0), columns[p.up]) << "top edge of " << p.code;
        EXPECT_EQ(litColumns(p.code, last_row), columns[p.down]) << "bottom edge of " << p.code;
        EXPECT_EQ(litRows(p.code, 0), rows[p.left]) << "left edge of " << p.code;
        EXPECT_EQ(litRows(p.code, last_col), rows[p.right]) << "right edge of " << p.code;
    }
}

TEST(FontTest, SinglePiecesAreOneUnbrokenLine) {
    // Flood fill from the first lit pixel must reach every lit pixel of the glyph.
    for (const int code : {179, 180, 191, 192, 193, 194, 195, 196, 197, 217, 218}) {
        std::set<std::pair<int, int>> reached;
        std::vector<std::pair<int, int>> todo;
        int total = 0;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                if (!lit(code, row, col)) continue;
                ++total;
                // Only the first lit pixel is a seed; seeding more would let separate pieces all
                // be reached and hide a break.
                if (todo.empty()) todo.push_back({row, col});
            }
        }
        while (!todo.empty()) {
            // The pair is copied out, since pop_back() ends the life of the element that back()
            // refers to.
            const auto [row, col] = todo.back();
            todo.pop_back();
            // Neighbours are pushed without a range check, so they have to be dropped here before
            // lit() indexes the table with them.
            if (row < 0 || row >= kGlyphHeight || col < 0 || col >= kGlyphWidth) continue;
            // insert() reports false for a pixel already reached, which keeps the fill from
            // circling for ever between neighbours.
            if (!lit(code, row, col) || !reached.insert({row, col}).second) continue;
            // Diagonals are left out, so strokes that touch only at a corner count as broken.
            todo.insert(todo.end(),
                        {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}});
        }
        EXPECT_EQ(static_cast<int>(reached.size()), total) << "glyph " << code << " is broken";
    }
}

TEST(FontTest, BlocksFillTheirPartOfTheCell) {
    // With 14 rows half is 7: code 223 fills rows 0 to 6 and code 220 rows 7 to 13, so together
    // they fill the cell without overlap, as 221 and 222 do side by side.
    const int half = kGlyphHeight / 2;
    for (int row = 0; row < kGlyphHeight; ++row) {
        EXPECT_EQ(kFont[219][row], 0xFF);
        EXPECT_EQ(kFont[220][row], row >= half ? 0xFF : 0x00);
        EXPECT_EQ(kFont[221][row], 0xF0);
        EXPECT_EQ(kFont[222][row], 0x0F);
        EXPECT_EQ(kFont[223][row], row < half ? 0xFF : 0x00);
    }
}

}  // namespace
}  // namespace veldrox
