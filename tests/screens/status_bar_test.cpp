/*
 * Checks the status bar by running its rules and its drawing on a headless host, then reading
 * glyphs and pixels back from the page and comparing lives, score, stocks and effects in the game
 * state. The usual path is to set the state, call redraw and look at the result. Where a change is
 * under test, a first redraw makes the starting values the known ones, and the second one sees the
 * difference. The fixture resets the state before a test but not between the cases of a loop, so
 * what one case leaves behind is there for the next.
 */
#include "screens/status_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/font.h"
#include "machine/machine.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"
#include "world/palette_effects.h"
#include "world/world.h"

namespace veldrox {
namespace {

constexpr double kStartBonus = 3300;
// About 0.055 s. Two of these, near 0.11 s, are the gap the blink test expects between changes.
constexpr double kSecondsPerTick = 1 / 18.2;

// A normal level 4 in its first frame, on the page drawn during play.
class StatusBar : public FreshProgram {
  protected:
    // The base reset comes first, since it would undo the values set here. While bonus equals
    // levelStartBonus the level counts as just starting, and a change of lives makes no sound.
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        game.level = 4;
        game.levelStartBonus = kStartBonus;
        game.bonus = kStartBonus;
    }
    // One redraw as the game makes it: the bar's rules, then its drawing.
    static void redraw(StatusMode mode) { drawStatusBar(mode, runStatusRules(mode)); }
    // Makes the next change of lives count, as it does once a level is under way.
    void startPlaying() {
        // Lives must be set before this call: the redraw takes them in while the bonus is still at
        // its start, and only then does the lower bonus mark the level as under way.
        redraw(StatusMode::Full);
        game.bonus = kStartBonus - 10;
        takeNotes();
    }
    // Empties the host's log while counting, so a later call reports only the notes played since.
    // Some callers ignore the count and use the call just to start from an empty log.
    int takeNotes() {
        int count = 0;
        host.takeNotes([&](const LoggedNote&) { ++count; });
        return count;
    }
};

void setFilledPercent(double percent) {
    // Sets the area alone; field.filledPercent follows from it when the next redraw runs the
    // rules.
    field.filledArea = field.fieldArea * percent / 100;
}

std::string textAt(int row, int col, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(charAt(row, col + i));
    return text;
}

// The colour a cell's glyph is drawn in (0 for a blank cell).
int glyphAttr(int row, int col) {
    // The ink is the highest attribute in the cell, because a glyph has one colour and the paper
    // around it is 0.
    int attr = 0;
    for (int y = cellY(row); y < cellY(row) + kCellHeight; ++y)
        for (int x = cellX(col); x < cellX(col) + kCellWidth; ++x)
            attr = std::max(attr, pixelAt(x, y));
    return attr;
}

// The character of a cell of the percentage label, read between the bar's outline
// rows: in the filled part the glyph shows black on the fill, elsewhere in
// attribute 9 on black.
int barCharAt(int col, bool inFill) {
    // Tries the printable codes in turn and returns the first whose pixels all agree, or -1 when
    // none does. A blank cell outside the fill therefore reads as 32.
    for (int code = 32; code < 127; ++code) {
        bool same = true;
        for (int row = 1; row <= 11 && same; ++row) {
            for (int bit = 0; bit < kGlyphWidth; ++bit) {
                const int p = pixelAt(cellX(col) + bit, cellY(5) + row);
                // The caller has to say which part it reads: from 80% on the fill itself has
                // attribute 9, so a 9 is background inside the fill but glyph outside it.
                const bool on = inFill ? p == 0 : p == 9;
                // The leftmost pixel is the high bit of the font row, so bit 0 tests 0x80 and bit
                // 7 tests 0x01. Paper pixels must agree as well as ink.
                same = same && on == ((kFont[code][row] & (0x80 >> bit)) != 0);
            }
        }
        if (same) return code;
    }
    return -1;
}

// The length of text sets how many cells are compared, so its trailing blanks demand empty cells
// after the value.
struct RowCase {
    int row, col;
    std::string text;
};

// A bonus level has no bar and no points bonus: the time takes row 5, and lives, stocks and sound
// each move up two rows, lives from 11 to 9.
TEST_F(StatusBar, FullRedrawShowsEveryRowOfEitherLayout) {
    struct Case {
        i16 bonusLevel;
        std::vector<RowCase> rows;
        int livesRow, livesAttr;
    };
    const std::vector<Case> cases = {
        {0,
         {{1, 66, "V E L D R O X"},
          {3, 66, "LEVEL: 4       "},
          {7, 66, "SCORE: 1234    "},
          {9, 66, "BONUS: 3300    "},
          {11, 66, "LIVES: 3       "},
          {13, 68, "= 5 "},
          {13, 75, "= 12"},
          {15, 66, "SOUND: ON "},
          {17, 66, "   "}},
         11,
         9},
        {2,
         {{1, 66, "V E L D R O X"},
          {3, 66, "BONUS LEVEL 2  "},
          {5, 66, "TIME: 30       "},
          {7, 66, "SCORE: 1234    "},
          {9, 66, "LIVES: 3       "},
          {11, 68, "= 5 "},
          {11, 75, "= 12"},
          {13, 66, "SOUND: ON "},
          {15, 66, "          "}},
         9,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bonus level " << c.bonusLevel);
        // Both layouts use the same part of the page, so remains of the first case could be
        // mistaken for the second one's output.
        clearPage();
        game.bonusLevel = c.bonusLevel;
        game.bonusSeconds = 30;
        game.score = 1234;
        game.lives = 3;
        game.turboCount = 5;
        game.magnetCount = 12;
        redraw(StatusMode::Full);
        for (const RowCase& r : c.rows) EXPECT_EQ(textAt(r.row, r.col, r.text.size()), r.text);
        EXPECT_EQ(glyphAttr(1, 66), 8);
        EXPECT_EQ(glyphAttr(7, 66), 9);
        EXPECT_EQ(glyphAttr(c.livesRow, 66), c.livesAttr);
        // The bar with its "0%" label only in a normal level.
        EXPECT_EQ(pixelAt(520, 56), c.bonusLevel == 0 ? 1 : 0);
        if (c.bonusLevel == 0) {
            // At 0% nothing is filled, so both label cells are read as lying outside the fill.
            EXPECT_EQ(barCharAt(69, false), '0');
            EXPECT_EQ(barCharAt(70, false), '%');
        }
    }
}

// Calls drawStatusBar directly with readings made by hand, leaving out runStatusRules, so a change
// in the world can come only from the drawing.
TEST_F(StatusBar, DrawingChangesNothingButWhatTheBarShows) {
    struct Case {
        StatusMode mode;
        i16 bonusLevel;
    };
    const std::vector<Case> cases = {
        {StatusMode::Full, 0},  {StatusMode::Update, 0}, {StatusMode::Multiplier, 0},
        {StatusMode::Quiet, 0}, {StatusMode::Score, 0},  {StatusMode::Update, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << ", bonus level " << c.bonusLevel);
        // The record of what is shown is emptied in each case; otherwise a draw that repeats the
        // last one could leave it as it was and fail the inequality below.
        world.statusBarShown = {};
        // Every rule has work left: lives and points to grant, a share to count and pay,
        // counts to hold and refill, countdowns whose second has passed.
        game.bonusLevel = c.bonusLevel;
        game.score = 120000;
        game.lives = 120;
        game.cheatFlags[Cheat::UnlimitedStock] = true;
        game.turboCount = game.magnetCount = 120;
        setFilledPercent(35);
        multiplier.place = MultiplierPlace::Collected;
        multiplier.multiplierValue = 2;
        motion.slowMotion = true;
        // Zero seconds left and 1.5 s since the last tick: the rules would take this to -1 and end
        // the effect, so a drawing that did their work would show up in the comparison.
        motion.motionSeconds = 0;
        motion.motionTickTime = seconds() - 1.5f;
        game.mirrorSeconds = 0;
        motion.mirrorTickTime = seconds() - 1.5f;
        const StatusReadings readings{.livesShown = 3,
                                      .scoreChanged = true,
                                      .score = game.score,
                                      .steadyLivesTime = seconds(),
                                      .livesBlinkTime = seconds(),
                                      .turboCount = 120,
                                      .magnetCount = 120,
                                      .motionFlags = {false, true, false},
                                      .mirrorInForce = true};
        takeNotes();
        // The copy is taken after all the setup and just before the draw, so that only the draw
        // lies between the two states compared.
        const auto before = std::make_unique<World>(world);
        drawStatusBar(c.mode, readings);
        EXPECT_EQ(takeNotes(), 0);
        EXPECT_NE(world.statusBarShown, before->statusBarShown);
        auto after = std::make_unique<World>(world);
        // The two members that drawing may change are put back to their old values, which lets one
        // comparison cover the whole rest of the world.
        after->statusBarShown = before->statusBarShown;
        after->mirrorSprite = before->mirrorSprite;
        EXPECT_TRUE(*after == *before);
    }
}

TEST_F(StatusBar, ValuesPrintInTheirStringForm) {
    for (const double bonus : {1175.5, 0.5, 0.0, -5.0, 3300.0, 12345678.0}) {
        SCOPED_TRACE(bonus);
        game.bonus = bonus;
        redraw(StatusMode::Update);
        const std::string expected = "BONUS:" + numberString(bonus);
        // The row is 15 cells wide and the rest must be blank: "BONUS: 3300" has 11 characters, so
        // 4 blanks follow. The expected text may not exceed 15, or the unsigned subtraction would
        // wrap.
        EXPECT_EQ(textAt(9, 66, 15), expected + std::string(15 - expected.size(), ' '));
    }
}

// The first redraw of a case meets a new score and the second the same one. Update prints only the
// new, Score prints both, and the other two modes print neither.
TEST_F(StatusBar, ModesDecideWhetherTheScoreRowIsPrinted) {
    struct Case {
        StatusMode mode;
        bool changedScorePrinted, sameScorePrinted;
    };
    const std::vector<Case> cases = {
        {StatusMode::Update, true, false},
        {StatusMode::Score, true, true},
        {StatusMode::Multiplier, false, false},
        {StatusMode::Quiet, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        clearPage();
        game.score += 100;
        redraw(c.mode);
        EXPECT_EQ(textAt(7, 66, 6) == "SCORE:", c.changedScorePrinted);
        // With the page cleared, a score row seen afterwards must come from the second redraw.
        clearPage();
        redraw(c.mode);
        EXPECT_EQ(textAt(7, 66, 6) == "SCORE:", c.sameScorePrinted);
    }
}

// What counts is the positive multiples of 50000 above the old score and up to the new one: 99000
// to 151000 passes 100000 and 150000, two lives. Landing on a multiple counts, leaving it does not
// count again, and a falling score gives nothing.
TEST_F(StatusBar, EveryFiftyThousandPointsPassedGiveALife) {
    struct Case {
        double from, to, livesGained;
    };
    // The last case's twenty thousand million lives are held at 99.
    const std::vector<Case> cases = {
        {49990, 50010, 1},
        {99000, 151000, 2},
        {49999, 50000, 1},
        {50000, 50001, 0},
        {0, 49999, 0},
        {60000, 40000, 0},
        {0, 250000, 5},
        {0, 1e15, 96},
        // 0 is no multiple that brings a life: only 50000, 100000, ...
        {-80, 30, 0},
        {-80, 0, 0},
        {-80, 50000, 1},
        {-150000, 100000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        game.lives = 3;
        game.score = c.from;
        // Makes c.from the score the next redraw compares with. Coming from the previous case's
        // score may bring lives too, as 49999 to 60000 passes 50000, so lives is read only
        // afterwards.
        redraw(StatusMode::Quiet);
        const double lives = game.lives;
        game.score = c.to;
        redraw(StatusMode::Update);
        EXPECT_EQ(game.lives - lives, c.livesGained);
    }
}

// A newly filled percent pays 10 points in levels 1 to 9 of this table, 20 in levels 10 and 12,
// and 30 in level 15: level 12 from 0 to 35 gives 35 * 20 = 700. A smaller share takes no points
// back.
TEST_F(StatusBar, FilledPercentPaysPointsByLevel) {
    struct Case {
        double level;
        int from, to;
        double points;
    };
    const std::vector<Case> cases = {
        {4, 0, 35, 350},  {12, 0, 35, 700}, {12, 35, 20, 0},  {5, 0, 10, 100},
        {9, 10, 20, 100}, {10, 0, 10, 200}, {15, 40, 41, 30}, {1, 79, 80, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", " << c.from << "% to " << c.to << "%");
        game.level = c.level;
        setFilledPercent(c.from);
        redraw(StatusMode::Update);
        // Read after the first redraw, which may pay for reaching c.from: going from 10% to 40% in
        // level 15 is worth 900 points that are not part of the case.
        const double score = game.score;
        setFilledPercent(c.to);
        redraw(StatusMode::Update);
        EXPECT_EQ(field.filledPercent, c.to);
        EXPECT_EQ(game.score - score, c.points);
    }
}

TEST_F(StatusBar, BarTurnsToAttribute9At80Percent) {
    struct Case {
        int percent, attr;
        bool labelInFill;
    };
    const std::vector<Case> cases = {{30, 1, false}, {79, 1, true}, {80, 9, true}, {100, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        setFilledPercent(c.percent);
        redraw(StatusMode::Update);
        EXPECT_EQ(pixelAt(520, 56), c.attr);
        EXPECT_EQ(pixelAt(591, 68), c.attr);
        // The inside of the bar is 70 pixels wide and the division drops the fraction: 79% gives
        // 55 columns, up to x = 575, and 100% gives 70, up to 590, just short of the outline at
        // 591.
        const int lastFilled = 520 + 70 * c.percent / 100;
        for (int y = 57; y <= 67; ++y) {
            for (int x = 521; x <= lastFilled; ++x) {
                const int p = pixelAt(x, y);
                // Black is allowed too, since the label is cut out of the fill.
                ASSERT_TRUE(p == c.attr || p == 0) << x << "," << y;
            }
            // Checked for attribute 1 only. From 80% on, a 9 beyond the fill proves nothing:
            // unfilled label glyphs use it, and at 100% the next column is the outline.
            if (c.attr == 1) {
                EXPECT_NE(pixelAt(lastFilled + 1, y), 1);
            }
        }
        const std::string label = std::to_string(c.percent) + "%";
        for (std::size_t i = 0; i < label.size(); ++i)
            EXPECT_EQ(barCharAt(69 + i, c.labelInFill), label[i]);
    }
}

// The width comes from the label's text: 35% of 70 columns is 24.5, drawn as 24. Blanks around it
// are accepted, a label without a percent sign or with nan fills nothing, and values outside 0 to
// 100 are held to an empty or full bar.
TEST_F(StatusBar, PercentBarFillsWhatItsLabelSays) {
    struct Case {
        std::string label;
        int filledColumns;
    };
    const std::vector<Case> cases = {
        {"35%", 24},  {" 35% ", 24}, {"35", 0},      {"", 0},     {"   ", 0},
        {"150%", 70}, {"-5%", 0},    {"12.5%", 8},   {"0.5%", 0}, {"100%", 70},
        {"nan%", 0},  {"inf%", 70},  {"1e300%", 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clearPage();
        drawPercentBar(100, 100, 13, 72, c.label, 4, 5);
        EXPECT_EQ(pixelAt(100, 100), 4);
        EXPECT_EQ(pixelAt(171, 112), 4);
        int filled = 0;
        // Counts one pixel row halfway down, between the outline columns 100 and 171.
        for (int x = 101; x <= 170; ++x) filled += pixelAt(x, 106) == 5;
        EXPECT_EQ(filled, c.filledColumns);
    }
}

// Zero lives left means the last one is in play. It blinks unless lives are unlimited, and with
// one life in reserve the row stays steady.
TEST_F(StatusBar, OnlyTheLastLifeBlinks) {
    struct Case {
        double lives;
        i16 unlimitedLives;
        bool blinks;
    };
    for (const Case& c : std::vector<Case>{{0, 0, true}, {1, 0, false}, {0, 1, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "lives " << c.lives << ", unlimited " << c.unlimitedLives);
        game.lives = c.lives;
        game.cheatFlags[Cheat::UnlimitedLives] = c.unlimitedLives;
        redraw(StatusMode::Full);
        std::vector<double> changes;
        bool wasShown = true;
        for (int frame = 0; frame < 60; ++frame) {
            redraw(StatusMode::Update);
            const bool shown = textAt(11, 66, 8) == "LIVES: " + std::to_string(int(c.lives));
            // In the dark phase all nine cells must be empty, so a label left standing without its
            // number fails.
            if (!shown) {
                EXPECT_EQ(textAt(11, 66, 9), "         ");
            }
            if (shown != wasShown) changes.push_back(seconds());
            wasShown = shown;
            sleepFor(kFrameSeconds);
        }
        if (!c.blinks) {
            EXPECT_TRUE(changes.empty());
            continue;
        }
        // Without a minimum, a row that stopped blinking would leave the gap check below nothing
        // to compare and pass.
        EXPECT_GE(changes.size(), 8u);
        for (std::size_t i = 1; i < changes.size(); ++i)
            EXPECT_NEAR(changes[i] - changes[i - 1], 2 * kSecondsPerTick, 0.005);
    }
}

TEST_F(StatusBar, LivesChangesPlayTheirEffectsOnce) {
    struct Case {
        double before, after;
        bool levelStart;
        int notes;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {3, 4, false, 3, "LIVES: 4 "},     // extra life: "O4 l10cc l5g"
        {3, 2, false, 0, "LIVES: 2 "},     // a life lost
        {0, -1, false, 23, "         "},   // game lost: the falling sweep
        {98, 120, false, 3, "LIVES: 99"},  // at most 99
        {3, 5, true, 0, "LIVES: 5 "},      // lives a level starts with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " to " << c.after);
        // The previous case lowered the bonus, and the starting lives must be taken in as those of
        // a level start, without a sound.
        game.bonus = kStartBonus;
        game.lives = c.before;
        startPlaying();
        if (c.levelStart) game.bonus = kStartBonus;
        game.lives = c.after;
        // A level's first frame redraws everything.
        redraw(c.levelStart ? StatusMode::Full : StatusMode::Update);
        EXPECT_EQ(takeNotes(), c.notes);
        EXPECT_EQ(textAt(11, 66, 9), c.shown);
        // Even a full redraw stays silent now, because the first one already took in the new
        // number of lives.
        redraw(StatusMode::Full);
        EXPECT_EQ(takeNotes(), 0);
    }
}

TEST_F(StatusBar, StockRowsShowTheCounts) {
    struct Case {
        i16 unlimited, turbo, magnets;
        std::string turboText, magnetText;
        i16 turboAfter, magnetsAfter;
    };
    const std::vector<Case> cases = {
        {0, 5, 12, "= 5 ", "= 12", 5, 12},
        {0, 0, 9, "= 0 ", "= 9 ", 0, 9},
        {0, 120, 10, "= 99", "= 10", 99, 10},
        {1, 3, 0, "= 99", "= 99", 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turbo << " boosters, " << c.magnets << " magnets");
        // Starting both at 88 makes each count in the table a change, so Update has to print it.
        // The two old digits also show whether a one-digit count erases the second.
        game.turboCount = 88;
        game.magnetCount = 88;
        redraw(StatusMode::Update);
        game.cheatFlags[Cheat::UnlimitedStock] = c.unlimited;
        game.turboCount = c.turbo;
        game.magnetCount = c.magnets;
        redraw(StatusMode::Update);
        EXPECT_EQ(textAt(13, 68, 4), c.turboText);
        EXPECT_EQ(textAt(13, 75, 4), c.magnetText);
        EXPECT_EQ(game.turboCount, c.turboAfter);
        EXPECT_EQ(game.magnetCount, c.magnetsAfter);
        // Cleared because the redraw at 88 comes before the flag is set again, and with the flag
        // still on it would refill both counts to 99.
        game.cheatFlags[Cheat::UnlimitedStock] = 0;
    }
}

TEST_F(StatusBar, SoundRowFollowsTheSetting) {
    // Going back to on after off checks that the third letter of "OFF" is blanked.
    for (const i16 soundOn : {1, 0, 1}) {
        game.soundOn = soundOn;
        redraw(StatusMode::Update);
        EXPECT_EQ(textAt(15, 66, 10), soundOn ? "SOUND: ON " : "SOUND: OFF");
    }
}

// Update leaves the multiplier's cells alone even when one is collected; it takes the Multiplier
// mode to print or erase it.
TEST_F(StatusBar, CollectedMultiplierShowsInItsColour) {
    struct Case {
        i16 value;
        int glyph, attr;
    };
    const std::vector<Case> cases = {{1, 171, 11}, {2, '2', 10}, {3, '3', 9}, {4, '4', 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        clearPage();
        multiplier.place = MultiplierPlace::Collected;
        multiplier.multiplierValue = c.value;
        redraw(StatusMode::Update);
        EXPECT_EQ(textAt(17, 66, 2), "  ");
        redraw(StatusMode::Multiplier);
        EXPECT_EQ(charAt(17, 66), 'x');
        // Compared as a code through charAt, since 171 may turn negative in the plain char that
        // textAt uses.
        EXPECT_EQ(charAt(17, 67), c.glyph);
        EXPECT_EQ(glyphAttr(17, 67), c.attr);
        // Value 0 erases it, as the level-end tally does.
        multiplier.multiplierValue = 0;
        redraw(StatusMode::Multiplier);
        EXPECT_EQ(textAt(17, 66, 2), "  ");
    }
}

// Three slots tell the rule apart: 0 is in play and gets a new speed, 1 is removed and 2 is past
// ballCount, so those two keep 7 and 9.
TEST_F(StatusBar, MotionCountdownEndsTheEffectAndRestoresBallSpeeds) {
    balls.kind.fill(Removed);
    balls.kind[0] = Normal;
    balls.dx[0] = 1;
    balls.dy[0] = -1;
    balls.dx[1] = 7;
    // Slot 2 lies beyond the balls in play.
    game.ballCount = 2;
    balls.kind[2] = Normal;
    balls.dx[2] = 9;
    motion.slowMotion = 1;
    motion.motionSeconds = 2;
    motion.motionTickTime = seconds();
    for (const std::string expected : {"2 ", "1 ", "0 ", "  "}) {
        redraw(StatusMode::Update);
        EXPECT_EQ(textAt(19, 68, 2), expected);
        // Just over a second, so the next redraw counts down by one. The extra tenths add up to
        // only 0.3 s before the last redraw, too little to skip a number.
        sleepFor(1.1);
    }
    // Zero is still shown for a second; -1 is the value for no countdown.
    EXPECT_EQ(motion.motionSeconds, -1);
    EXPECT_EQ(motion.slowMotion, 0);
    // The size of the new speed may lie from 2 to 4, but the direction must stay: dx was 1 and
    // remains positive, dy was -1 and remains negative.
    EXPECT_GE(balls.dx[0], 2);
    EXPECT_LE(balls.dx[0], 4);
    EXPECT_GE(balls.dy[0], -4);
    EXPECT_LE(balls.dy[0], -2);
    EXPECT_EQ(balls.dx[1], 7);
    EXPECT_EQ(balls.dx[2], 9);
}

TEST_F(StatusBar, MotionRowIsBlankedOnEveryCallWithoutAnEffect) {
    for (int call = 0; call < 3; ++call) {
        // The digits are put back before each redraw, so a bar that blanked the row only once,
        // when an effect ends, would fail on the second call.
        locate(19, 68);
        printText("99");
        redraw(StatusMode::Update);
        EXPECT_EQ(textAt(19, 68, 2), "  ");
    }
}

TEST_F(StatusBar, MirrorCountdownEndsWithTheGameColours) {
    game.mirrorSeconds = 1;
    motion.mirrorTickTime = seconds();
    // Two colours unlike those expected at the end, so the final checks pass only if the end of
    // the countdown sets them.
    setColour(1, 12, 34, 56);
    setColour(0, 2, 25, 41);
    for (const std::string expected : {"1 ", "0 ", "  "}) {
        redraw(StatusMode::Update);
        EXPECT_EQ(textAt(21, 68, 2), expected);
        sleepFor(1.1);
    }
    EXPECT_EQ(game.mirrorSeconds, -1);
    EXPECT_EQ(dacColour(1), (DacColour{40, 5, 8}));
    EXPECT_EQ(dacColour(0), (DacColour{0, 0, 0}));
}

}  // namespace
}  // namespace veldrox
