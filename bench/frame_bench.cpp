// Whole frames on the headless host: an idle page, and a frame of play on level 1.
#include <benchmark/benchmark.h>

#include "balls/level_start.h"
#include "flow/frame_loop.h"
#include "flow/level_setup.h"
#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "level_one_play.h"
#include "machine/input_events.h"
#include "machine/screen.h"

namespace {

using namespace veldrox;

// A page copy that waits for the next frame: what every screen does once a pass.
void BM_IdleFrame(benchmark::State& state) {
    HeadlessHost host;
    resetProgram(host);
    selectPages(1, 0);
    fillBox(10, 10, 300, 200, 4);
    for (auto _ : state) showDrawingPage();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleFrame);

// One frame of play on level 1: release, input, gun, laser, balls, walls, status bar,
// page copy. The player keeps moving and firing.
void BM_FrameOfPlayLevelOne(benchmark::State& state) {
    HeadlessHost host;
    playLevelOneFrames(state, host, host);
}
BENCHMARK(BM_FrameOfPlayLevelOne);

}  // namespace
