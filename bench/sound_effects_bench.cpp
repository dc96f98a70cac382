// playEffect is called from inside the frame loop; it must return at once and
// allocate nothing, whether it drops the effect or queues it.
#include <benchmark/benchmark.h>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/sound.h"
#include "support/allocation_counter.h"
#include "world/sound_effects.h"

namespace veldrox {
namespace {

void countAllocations(benchmark::State& state, long long before) {
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// Fourteen tones long enough never to run out while the benchmark runs.
void fillQueue() {
    playTune("mb");
    for (int i = 0; i < kEffectQueueLimit; ++i) tone(440, 1e7);
}

void BM_UnforcedEffectWithTheQueueFull(benchmark::State& state) {
    HeadlessHost host;
    resetProgram(host);
    fillQueue();
    const long long before = allocationCount();
    for (auto _ : state) playEffect(Effect::ItemCollected, false);
    countAllocations(state, before);
    state.counters["queued"] = queuedNotes();
}
BENCHMARK(BM_UnforcedEffectWithTheQueueFull);

// A forced effect finding minutes of sound still waiting, which it drops rather
// than wait for room: the queue is counted and nothing more is done.
void BM_ForcedEffectWithTheQueueNearlyFull(benchmark::State& state) {
    HeadlessHost host;
    resetProgram(host);
    playTune("mb");
    for (int i = 0; i < kNoteQueueCapacity - kLongestEffectNotes + 1; ++i) tone(440, 1e7);
    const long long before = allocationCount();
    for (auto _ : state) playEffect(Effect::ExtraLife, true);
    countAllocations(state, before);
    state.counters["queued"] = queuedNotes();
}
BENCHMARK(BM_ForcedEffectWithTheQueueNearlyFull);

// The growing laser's crackle, once a frame: it tops the queue up whenever it has
// all but run dry, and sends only the prefix otherwise. The frames between the
// calls are not timed.
void BM_CrackleEveryFrame(benchmark::State& state) {
    HeadlessHost host;
    resetProgram(host);
    const long long notesBefore = host.notesLogged();
    const long long before = allocationCount();
    for (auto _ : state) {
        playEffect(Effect::LaserCrackle, false);
        state.PauseTiming();
        frameTick();
        state.ResumeTiming();
    }
    countAllocations(state, before);
    state.counters["notes"] = benchmark::Counter(
        static_cast<double>(host.notesLogged() - notesBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrackleEveryFrame);

}  // namespace
}  // namespace veldrox
