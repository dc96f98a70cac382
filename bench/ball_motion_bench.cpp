// The ball engine on a crowded field: 100 Normal balls at the top of their Fast
// Motion range (15 pixels per frame on both axes) among the four borders and 122
// walls, in several layouts. Each iteration is one call of stepBalls, which allocates
// nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "balls/ball_kinds.h"
#include "balls/ball_motion.h"
#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/clock.h"
#include "play/block_table.h"
#include "support/allocation_counter.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

constexpr int kWalls = 122;
constexpr int kBalls = 100;

void putWall(int slot, int left, int top, int right, int bottom) {
    blocks.left[slot] = static_cast<i16>(left);
    blocks.top[slot] = static_cast<i16>(top);
    blocks.right[slot] = static_cast<i16>(right);
    blocks.bottom[slot] = static_cast<i16>(bottom);
    blocks.used[slot] = 1;
}

// 122 walls of w x h on a grid of `columns` spread over the playfield.
void gridOfWalls(int columns, int w, int h) {
    const int rows = (kWalls + columns - 1) / columns;
    for (int n = 0; n < kWalls; ++n) {
        const int col = n % columns, row = n / columns;
        const int left = 10 + col * (500 - w) / (columns - 1);
        const int top = 10 + row * (330 - h) / (rows - 1);
        putWall(kFirstWallSlot + n, left, top, left + w - 1, top + h - 1);
    }
}

// 122 walls of random sizes at random places, kept apart from one another.
void scatteredWalls() {
    int placed = 0;
    while (placed < kWalls) {
        const int w = 2 + randomBelow(30), h = 2 + randomBelow(30);
        const int left = 2 + randomBelow(510 - w), top = 2 + randomBelow(340 - h);
        if (blockOverlap(left - 14, top - 10, left + w + 13, top + h + 9, kAllSlots) != kClear)
            continue;
        putWall(kFirstWallSlot + placed++, left, top, left + w - 1, top + h - 1);
    }
}

enum Layout { Posts, HorizontalBars, VerticalBars, Scattered };

void setUpField(Layout layout) {
    setPlayfield(FieldMode::Play);
    switch (layout) {
        case Posts:
            gridOfWalls(14, 6, 6);
            break;
        case HorizontalBars:
            gridOfWalls(11, 24, 3);
            break;
        case VerticalBars:
            gridOfWalls(11, 3, 20);
            break;
        case Scattered:
            scatteredWalls();
            break;
    }
    motion.fastMotion = 1;
    game.ballCount = kBalls;
    for (int i = 0; i < kBalls; ++i) {
        balls.kind[i] = Normal;
        assignKindLooks(i);
        placeBall(i);
        balls.dx[i] = static_cast<i16>(randomBelow(2) == 0 ? -15 : 15);
        balls.dy[i] = static_cast<i16>(randomBelow(2) == 0 ? -15 : 15);
    }
}

void BM_StepBallsCrowded(benchmark::State& state) {
    HeadlessHost host;
    resetProgram(host);
    randomize(2024);
    setUpField(static_cast<Layout>(state.range(0)));
    int placed = 0;
    for (int i = 0; i < kBalls; ++i) placed += balls.kind[i] >= 0;
    const long long allocationsBefore = allocationCount();
    for (auto _ : state) {
        stepBalls();
        benchmark::ClobberMemory();
    }
    // Taken before the counters below are written, which allocate themselves.
    const long long allocations = allocationCount() - allocationsBefore;
    int fast = 0;
    for (int i = 0; i < kBalls; ++i)
        fast += std::abs(balls.dx[i]) == 15 && std::abs(balls.dy[i]) == 15;
    state.counters["placed"] = placed;
    state.counters["at15"] = fast;
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepBallsCrowded)
    ->ArgName("layout")
    ->Arg(Posts)
    ->Arg(HorizontalBars)
    ->Arg(VerticalBars)
    ->Arg(Scattered)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veldrox
