// The status bar runs every frame; a frame in which nothing changed should cost
// next to nothing and allocate nothing.
#include <benchmark/benchmark.h>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/clock.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "screens/status_bar.h"
#include "support/allocation_counter.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

// Level 7 under way: a third of the field filled, some stock, three lives.
void startLevel(HeadlessHost& host) {
    resetProgram(host);
    selectPages(1, 0);
    game.level = 7;
    game.levelStartBonus = 3600;
    game.bonus = 3500;
    game.score = 12345;
    game.lives = 3;
    game.turboCount = 2;
    game.magnetCount = 4;
    field.filledArea = field.fieldArea / 3;
    drawStatusBar(StatusMode::Full, runStatusRules(StatusMode::Full));
}

void countAllocations(benchmark::State& state, long long before) {
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_UpdateWithNothingChanged(benchmark::State& state) {
    HeadlessHost host;
    startLevel(host);
    const long long before = allocationCount();
    for (auto _ : state) {
        drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
        benchmark::ClobberMemory();
    }
    countAllocations(state, before);
}
BENCHMARK(BM_UpdateWithNothingChanged);

// Slow Motion and the Mirror running: both countdowns print every frame.
void BM_UpdateWithCountdownsRunning(benchmark::State& state) {
    HeadlessHost host;
    startLevel(host);
    motion.slowMotion = 1;
    motion.motionSeconds = 99;
    motion.motionTickTime = seconds();
    game.mirrorSeconds = 99;
    motion.mirrorTickTime = seconds();
    const long long before = allocationCount();
    for (auto _ : state) {
        drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
        benchmark::ClobberMemory();
    }
    countAllocations(state, before);
}
BENCHMARK(BM_UpdateWithCountdownsRunning);

// The dearest frame of play: the percentage changes, so the bar is repainted and
// the score row follows on the next call.
void BM_UpdateWithThePercentageChanging(benchmark::State& state) {
    HeadlessHost host;
    startLevel(host);
    const double third = field.fieldArea / 3;
    const long long before = allocationCount();
    for (auto _ : state) {
        field.filledArea = field.filledArea == third ? third + field.fieldArea / 100 : third;
        drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
        benchmark::ClobberMemory();
    }
    countAllocations(state, before);
}
BENCHMARK(BM_UpdateWithThePercentageChanging);

}  // namespace
}  // namespace veldrox
