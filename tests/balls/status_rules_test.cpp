// The status bar's rules as one step, with nothing drawn.
#include "balls/status_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machine/clock.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "support/fresh_program.h"
#include "world/palette_effects.h"
#include "world/world.h"

namespace veldrox {
namespace {

using StatusRules = FreshProgram;

// Each case sets up everything the step reads, runs it once, and then checks the game state, the
// notes, the palette and the page.
TEST_F(StatusRules, TheStepAloneGrantsPaysAndCountsDown) {
    struct Case {
        const char* name;
        double countedScore, score;
        int percent;
        i16 mirrorSeconds;
        double livesGained, pointsGained;
        int notes;
        i16 mirrorAfter;
    };
    const std::vector<Case> cases = {
        // "O4 l10cc l5g"
        {"a score reaching 50000 brings a life", 49990, 50000, 0, -1, 1, 0, 3, -1},
        {"35% filled on level 4 pays 350", 0, 0, 35, -1, 0, 350, 0, -1},
        {"a Mirror with seconds left loses one", 0, 0, 0, 3, 0, 0, 0, 2},
        {"the Mirror's last second ends it", 0, 0, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectPages(1, 0);
        clearPage();
        game.level = 4;
        game.lives = 3;
        game.bonus = game.levelStartBonus - 10;
        world.statusBarShown.lives = 3;
        scoring.countedScore = c.countedScore;
        game.score = c.score;
        scoring.paidPercent = 0;
        // Multiplies before dividing, so the area comes out at the wanted percentage.
        field.filledArea = field.fieldArea * c.percent / 100;
        game.mirrorSeconds = c.mirrorSeconds;
        // One and a half seconds back makes exactly one second due: 3 becomes 2 and 0 becomes -1,
        // the value for no Mirror.
        motion.mirrorTickTime = seconds() - 1.5f;
        // A marker colour that differs from the expected {40, 5, 8}, so a restored palette can be
        // told from an untouched one.
        setColour(1, 12, 34, 56);
        // Empties the log, so that the count further down holds this step's notes only.
        host.takeNotes([](const LoggedNote&) {});
        const auto pageBefore = std::make_unique<Page>(drawingPage());

        const StatusReadings readings = runStatusRules(StatusMode::Update);

        EXPECT_EQ(game.lives - 3, c.livesGained);
        EXPECT_EQ(game.score - c.score, c.pointsGained);
        EXPECT_EQ(readings.score, c.score);  // the points show at the next step
        EXPECT_EQ(field.filledPercent, c.percent);
        int notes = 0;
        host.takeNotes([&](const LoggedNote&) { ++notes; });
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(game.mirrorSeconds, c.mirrorAfter);
        // The readings tell the state on entry: in the last-second case the Mirror still counts as
        // in force although mirrorSeconds is already -1.
        EXPECT_EQ(readings.mirrorInForce, c.mirrorSeconds >= 0);
        // Colours return only on the change from 0 to -1, not while the Mirror runs nor when it
        // was off before.
        const bool coloursBack = c.mirrorSeconds >= 0 && c.mirrorAfter < 0;
        EXPECT_EQ(dacColour(1) == (DacColour{40, 5, 8}), coloursBack);
        // Compares the whole page with the copy taken before the step, which is what shows that
        // nothing was drawn.
        EXPECT_TRUE(drawingPage() == *pageBefore);
    }
}

}  // namespace
}  // namespace veldrox
