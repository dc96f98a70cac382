#pragma once
// Frames of play on level 1, for the benchmarks that time them: the player keeps
// moving and firing, with unlimited lives so the level never ends. The program runs
// on `programHost` (the headless host itself, or a host wrapped around it), the
// player's input comes through `host`, and the benchmark's state ends the play.
#include <benchmark/benchmark.h>

#include "balls/level_start.h"
#include "flow/frame_loop.h"
#include "flow/level_setup.h"
#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/input_events.h"
#include "machine/screen.h"
#include "world/game_state.h"

namespace veldrox {

inline void playLevelOneFrames(benchmark::State& state, HeadlessHost& host, Host& programHost) {
    struct Done {};
    resetProgram(programHost);
    selectPages(1, 0);
    startNewGame();
    newLevelReset();
    setUpLevel();
    game.cheatFlags[Cheat::UnlimitedLives] = true;
    long long frame = 0;
    host.onFrame = [&] {
        ++frame;
        hostMouseMoved(static_cast<int>(40 + (frame * 7) % 440),
                       static_cast<int>(20 + (frame * 3) % 300));
        hostMouseButtons(frame % 50 < 3 ? 1 : 0);
        if (!state.KeepRunning()) throw Done{};
    };
    try {
        playLevel();
    } catch (const Done&) {
    }
    state.SetItemsProcessed(frame);
}

}  // namespace veldrox
