// A frame of play allocates nothing.
#include <gtest/gtest.h>

#include <memory>

#include "balls/level_start.h"
#include "flow/frame_loop.h"
#include "flow/level_setup.h"
#include "flow/program_reset.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "play/gun_laser.h"
#include "replay/recording_host.h"
#include "support/allocation_counter.h"
#include "support/fresh_program.h"
#include "support/replay_bytes.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using FrameAllocation = FreshProgram;

// A thousand frames of level 13 driven through `host` (the program's host, or the one
// a recording wraps), firing every 40 frames: the allocations they make.
long long allocationsInAThousandFrames(HeadlessHost& host) {
    selectPages(1, 0);
    startNewGame();
    // Level 13, after the first bonus level: eight balls of four kinds.
    game.level = 13;
    game.bonusLevel = 1;
    newLevelReset();
    setUpLevel();
    game.cheatFlags[Cheat::UnlimitedLives] =
        1;  // unlimited lives: the game goes on whatever hits the laser
    long long frame = 0, before = 0, after = 0, laserFrames = 0;
    host.onFrame = [&] {
        ++frame;
        if (frame == 100) before = allocationCount();
        // Fire every 40 frames, turning the gun now and then.
        hostMouseMoved(static_cast<int>(40 + (frame * 7) % 440),
                       static_cast<int>(20 + (frame * 3) % 300));
        hostMouseButtons(frame % 40 < 3 ? 1 : (frame % 200 == 100 ? 2 : 0));
        if (frame >= 100 && laser.laserOn == 1) ++laserFrames;
        if (frame == 1100) {
            after = allocationCount();
            hostWindowClosed();
        }
    };
    EXPECT_THROW(playLevel(), WindowClosed);
    EXPECT_GT(laserFrames, 100);
    // Every ball was released; a split Bloated ball adds halves beyond the target.
    EXPECT_GE(game.ballCount, game.ballTarget);
    return after - before;
}

TEST_F(FrameAllocation, AThousandFramesWithBallsAndALaserAllocateNothing) {
    EXPECT_EQ(allocationsInAThousandFrames(host), 0);
}

// Recording keeps every reading and event in a buffer it reuses.
TEST_F(FrameAllocation, RecordingThemAllocatesNothingEither) {
    CountingSink sink;
    auto writer = std::make_unique<ReplayWriter>(sink);
    writer->header(ReplayHeader{});
    RecordingHost recording(host, *writer);
    setInputTap(&recording);
    resetProgram(recording);
    EXPECT_EQ(allocationsInAThousandFrames(host), 0);
    setInputTap(nullptr);
    // Each frame's record went out, a byte at least: the recording really ran.
    EXPECT_GT(sink.bytes, 1000);
}

}  // namespace
}  // namespace veldrox
