// The countdowns of the timed item effects, without a page.
#include "balls/timed_effects.h"

#include <gtest/gtest.h>

#include "machine/clock.h"
#include "machine/palette.h"
#include "support/fresh_program.h"
#include "world/ball_state.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/palette_effects.h"

namespace veldrox {
namespace {

using TimedEffects = FreshProgram;

// With no effect flag set, the seconds drop to -1 at once, even from 4 and within the second;
// otherwise they fall by one for each second passed, and the effect ends below 0.
TEST_F(TimedEffects, AMotionEffectCountsDownBySecondsAndEndsWithNormalSpeeds) {
    const struct {
        const char* name;
        bool fast, slow, paused;
        i16 secondsLeft;
        bool secondPassed;
        i16 secondsAfter;
        bool endsNow;
    } cases[] = {
        {"a second passed", true, false, false, 3, true, 2, false},
        {"within the second", false, true, false, 3, false, 3, false},
        {"the last second", false, true, false, 0, true, -1, true},
        {"a pause ends too", false, false, true, 0, true, -1, true},
        {"no effect in force", false, false, false, 4, false, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.ballCount = 1;
        balls.kind[0] = Normal;
        // A speed of 20 lies outside the 2 to 4 of a Normal ball, so a redraw cannot go unnoticed.
        balls.dx[0] = 20;
        balls.dy[0] = -20;
        motion.fastMotion = c.fast;
        motion.slowMotion = c.slow;
        motion.ballsPaused = c.paused;
        motion.motionSeconds = c.secondsLeft;
        motion.motionTickTime = seconds() - (c.secondPassed ? 1.5f : 0.0f);
        countDownMotionEffects();
        EXPECT_EQ(motion.motionSeconds, c.secondsAfter);
        EXPECT_EQ(motion.fastMotion, c.fast && !c.endsNow);
        EXPECT_EQ(motion.slowMotion, c.slow && !c.endsNow);
        EXPECT_EQ(motion.ballsPaused, c.paused && !c.endsNow);
        // A Normal ball draws its speed from 2-4 again once Fast or Slow Motion ends.
        const bool redrawn = c.endsNow && (c.fast || c.slow);
        // Demands an unchanged 20 when no redraw is due; a redrawn speed is random and is held to
        // its range below instead.
        EXPECT_EQ(balls.dx[0], redrawn ? balls.dx[0] : 20);
        if (redrawn) {
            EXPECT_GE(balls.dx[0], 2);
            EXPECT_LE(balls.dx[0], 4);
            // The direction survives the redraw: dx stays positive and dy negative, and only their
            // sizes change.
            EXPECT_LE(balls.dy[0], -2);
            EXPECT_GE(balls.dy[0], -4);
        }
    }
}

// 0 still counts as in force until one more second has passed. From -1 nothing happens, so the
// colours are not restored a second time.
TEST_F(TimedEffects, TheMirrorCountsDownAndGivesTheGameItsColoursBack) {
    const struct {
        i16 secondsLeft;
        bool secondPassed;
        i16 secondsAfter;
        bool coloursBack;
    } cases[] = {
        {3, true, 2, false}, {0, false, 0, false}, {0, true, -1, true}, {-1, true, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        // Set again for each case, since an earlier one may have restored the game's colour.
        setColour(fillColour.fillAttr, 12, 34, 56);
        game.mirrorSeconds = c.secondsLeft;
        motion.mirrorTickTime = seconds() - (c.secondPassed ? 1.5f : 0.0f);
        countDownMirror();
        EXPECT_EQ(game.mirrorSeconds, c.secondsAfter);
        EXPECT_EQ(dacColour(fillColour.fillAttr),
                  c.coloursBack ? (DacColour{40, 5, 8}) : (DacColour{12, 34, 56}));
    }
}

// Starting from 5, the pause lasts six seconds and not five, because 0 is a full second of its own
// before -1 ends it.
TEST_F(TimedEffects, APauseHoldsTheBallsUntilItsLastSecondHasGone) {
    motion.ballsPaused = true;
    motion.motionSeconds = 5;
    motion.motionTickTime = seconds();
    // Called once a tick, as the status bar is every frame; at 18.2 ticks a second,
    // each second is up after 19 ticks.
    std::vector<int> secondsSeen = {5};
    int ticksPaused = 0;
    // The limit of 200 ticks ends the loop if the pause never does.
    for (int tick = 1; tick <= 200 && motion.ballsPaused; ++tick) {
        // To the middle of the next tick.
        const auto ticks = static_cast<long long>(host.elapsed() * kTicksPerSecond);
        // Aiming at the middle of the tick keeps rounding from landing on the wrong side of a
        // boundary; from tick 7 the clock goes to 8.5, which is tick 8.
        moveClockTo(host, (static_cast<double>(ticks) + 1.5) / kTicksPerSecond);
        countDownMotionEffects();
        // Notes changes only, so the list shows each value once and a skipped second would leave a
        // gap.
        if (motion.motionSeconds != secondsSeen.back()) secondsSeen.push_back(motion.motionSeconds);
        ticksPaused = tick;
    }
    EXPECT_EQ(secondsSeen, (std::vector<int>{5, 4, 3, 2, 1, 0, -1}));
    // 18 ticks last 0.989 seconds, just short of one, and 19 last 1.044; six steps therefore take
    // 114 ticks.
    EXPECT_EQ(ticksPaused, 6 * 19);
    EXPECT_FALSE(motion.ballsPaused);
}

}  // namespace
}  // namespace veldrox
