// The score's rules, without a page: extra lives, the filled percentage and its points.
#include "play/scoring.h"

#include <gtest/gtest.h>

#include "support/fresh_program.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using Scoring = FreshProgram;

// A life is due for a multiple above the old count and up to the score itself: from 49999 to
// 150000 these are 50000, 100000 and 150000, so three. Starting at 50000 exactly, that multiple is
// not paid again.
TEST_F(Scoring, EveryMultipleOf50000PassedSinceTheLastCountBringsALife) {
    const struct {
        double countedFrom, score, livesGiven;
    } cases[] = {
        {0, 49999, 0},      {0, 50000, 1},    {49999, 150000, 3},
        {50000, 99999, 0},  {0.5, 100000, 0},  // a count from a half point meets no multiple
        {150000, 90000, 0},                    // a score that fell brings nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        game.lives = 3;
        scoring.countedScore = c.countedFrom;
        game.score = c.score;
        grantExtraLives();
        EXPECT_EQ(game.lives, 3 + c.livesGiven);
        // The count follows the score down as well: after 150000 to 90000 it stands at 90000, and
        // the next call counts from there.
        EXPECT_EQ(scoring.countedScore, c.score);
    }
}

// An area of 8 makes odd fills land on exact halves: 1/8 is 12.5 and goes to 12, 3/8 is 37.5 and
// goes to 38.
TEST_F(Scoring, TheFilledPercentageRoundsHalvesToEven) {
    field.fieldArea = 8;
    const struct {
        double filled;
        int percent;
    } cases[] = {{0, 0}, {1, 12}, {3, 38}, {5, 62}, {8, 100}};
    for (const auto& c : cases) {
        field.filledArea = c.filled;
        updateFilledPercent();
        EXPECT_EQ(field.filledPercent, c.percent) << c.filled;
    }
}

// A percent pays 10 points at levels 1 to 9, 20 at 10 and 14, 30 at 15. From 10 to 20 percent at
// level 9 gives 100.
TEST_F(Scoring, EachPercentBeyondThePaidOnesPaysByLevel) {
    const struct {
        double level;
        int paid, percent;
        double points;
    } cases[] = {
        {1, 0, 35, 350}, {9, 10, 20, 100}, {10, 0, 10, 200}, {14, 0, 1, 20},
        {15, 0, 1, 30},  {3, 80, 0, 0},    {3, 40, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.paid << " " << c.percent);
        game.level = c.level;
        game.score = 1000;
        scoring.paidPercent = c.paid;
        field.filledPercent = static_cast<i16>(c.percent);
        payFillPoints();
        EXPECT_EQ(game.score, 1000 + c.points);
        // A fall from 80 to 0 pays nothing, yet the paid mark drops with it.
        EXPECT_EQ(scoring.paidPercent, c.percent);
    }
}

}  // namespace
}  // namespace veldrox
