/*
 * Checks delay() against the host's simulated clock and readMouse() against input fed in through
 * the host. The first delay() of a program behaves unlike later ones, so tests of ordinary waits
 * spend one delay(0) first.
 */
#include "world/delay_mouse.h"

#include <gtest/gtest.h>

#include "machine/clock.h"
#include "machine/input_events.h"
#include "support/fresh_program.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

using DelayMouse = FreshProgram;

TEST_F(DelayMouse, FirstDelayWaitsOutTheTickAndOneMoreWhateverItIsAsked) {
    moveClockTo(host, 0.01);  // somewhere inside a tick
    // Were the 1000 units honoured, this would take over a second and break the upper bound below.
    delay(1000);
    const double tick = 1.0 / kTicksPerSecond;
    EXPECT_GT(host.elapsed(), tick);
    EXPECT_LE(host.elapsed(), 2 * tick + 0.02);
}

TEST_F(DelayMouse, LaterDelaysWaitTheirUnits) {
    delay(0);
    struct Case {
        int units;
        double seconds;
    };
    // One tick holds 54 units, so 1000 units last 1000 / (18.2 * 54), about 1.02 seconds.
    for (const Case c : {Case{0, 0.0}, Case{54, 1 / 18.2}, Case{1000, 1000 / (18.2 * 54)}}) {
        const double start = host.elapsed();
        delay(c.units);
        EXPECT_NEAR(host.elapsed() - start, c.seconds, 1e-6) << c.units;
    }
}

TEST_F(DelayMouse, ALongDelayLetsFramesPassAndTakesInInput) {
    delay(0);
    int frames = 0;
    host.onFrame = [&] {
        ++frames;
        hostMouseMoved(100, 50);
    };
    delay(1000);
    EXPECT_GE(frames, 55);
    i16 x = 0, y = 0, b = 0;
    readMouse(x, y, b);
    EXPECT_EQ(x, 100);
}

TEST_F(DelayMouse, MirrorFlipsThePositionButNotTheButtons) {
    struct Case {
        int mirror, inX, inY, outX, outY;
    };
    // -1 leaves the position alone, while 0 already mirrors it: 100, 20 becomes 639 - 100 = 539
    // and 349 - 20 = 329.
    for (const Case c : {Case{-1, 0, 0, 0, 0}, Case{0, 0, 0, 639, 349}, Case{5, 639, 349, 0, 0},
                         Case{5, 100, 20, 539, 329}}) {
        game.mirrorSeconds = static_cast<i16>(c.mirror);
        hostMouseMoved(c.inX, c.inY);
        hostMouseButtons(2);
        i16 x = 0, y = 0, b = 0;
        readMouse(x, y, b);
        EXPECT_EQ(x, c.outX);
        EXPECT_EQ(y, c.outY);
        EXPECT_EQ(b, 2);
    }
}

}  // namespace
}  // namespace veldrox
