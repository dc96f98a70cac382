// The audio thread's work for one device buffer: 1024 frames of the speaker at
// 48000 Hz, about 21.3 ms of sound.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "hosts/common/speaker.h"

namespace veldrox {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 1024;

// Keeps the speaker busy with short staccato notes and rests, as the laser's
// crackle and the effects do, so every buffer crosses several note boundaries.
void keepQueueFull(Speaker& speaker, int& step) {
    while (speaker.pending() < Speaker::kCapacity / 2) {
        const double hz = step % 5 == 4 ? 0.0 : 65.0 * (1 + step % 7) * (1 + step % 3);
        speaker.queue(Note{hz, 0.004, hz > 0 ? 0.003 : 0.0});
        step += 1;
    }
}

void BM_SpeakerRender(benchmark::State& state) {
    Speaker speaker(kRate);
    std::array<std::int16_t, kFrames> buffer{};
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keepQueueFull(speaker, step);
        state.ResumeTiming();
        speaker.render(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SpeakerRender);

// One long note: the steady state between boundaries.
void BM_SpeakerRenderSteadyNote(benchmark::State& state) {
    Speaker speaker(kRate);
    std::array<std::int16_t, kFrames> buffer{};
    for (auto _ : state) {
        if (speaker.pending() == 0) speaker.queue(Note{1046, 3600, 3600});
        speaker.render(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SpeakerRenderSteadyNote);

// Nothing queued: what a buffer costs between the effects, most of the time.
void BM_SpeakerRenderSilence(benchmark::State& state) {
    Speaker speaker(kRate);
    std::array<std::int16_t, kFrames> buffer{};
    for (auto _ : state) {
        speaker.render(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SpeakerRenderSilence);

}  // namespace
}  // namespace veldrox
