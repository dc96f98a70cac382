// A frame of play on level 1 with recording off, recording into memory (the whole
// encoding, the bytes thrown away) and recording into a file with a write a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "balls/level_start.h"
#include "flow/frame_loop.h"
#include "flow/level_setup.h"
#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "level_one_play.h"
#include "machine/input_events.h"
#include "machine/screen.h"
#include "replay/recording_host.h"
#include "replay/replay_format.h"
#include "support/replay_bytes.h"

namespace {

using namespace veldrox;

// The same frames of the same game in each benchmark, so the three compare.
constexpr benchmark::IterationCount kFrames = 20000;

void BM_FrameRecordingOff(benchmark::State& state) {
    HeadlessHost host;
    playLevelOneFrames(state, host, host);
}
BENCHMARK(BM_FrameRecordingOff)->Iterations(kFrames);

void recordInto(benchmark::State& state, ReplaySink& sink) {
    HeadlessHost host;
    auto writer = std::make_unique<ReplayWriter>(sink);
    writer->header(ReplayHeader{});
    RecordingHost recording(host, *writer);
    setInputTap(&recording);
    playLevelOneFrames(state, host, recording);
    setInputTap(nullptr);
}

void BM_FrameRecordingIntoMemory(benchmark::State& state) {
    CountingSink sink;
    recordInto(state, sink);
    state.counters["bytes/frame"] =
        static_cast<double>(sink.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameRecordingIntoMemory)->Iterations(kFrames);

void BM_FrameRecordingIntoFile(benchmark::State& state) {
    const std::string path = "/tmp/veldrox-recording-bench-" + std::to_string(::getpid());
    {
        ReplayFileSink sink(path);
        if (!sink.valid()) {
            state.SkipWithError(sink.error().c_str());
            return;
        }
        recordInto(state, sink);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_FrameRecordingIntoFile)->Iterations(kFrames);

}  // namespace
