// Reading a replay back, a frame of the window's play at a time: the decoding and the
// checks of every value the file holds, from memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "replay/replay_format.h"
#include "support/replay_bytes.h"

namespace {

using namespace veldrox;

constexpr int kFramesInFile = 10000;

// A window's frame as a recording of each format holds it: in format 1 (every reading)
// a dozen readings of a microsecond clock, two note counts, a mouse move and the
// frame's end; in format 2 (the host read once a frame) one reading, one count, the
// move and the end.
std::string windowFrames(std::uint64_t format) {
    const int readings = format == 1 ? 12 : 1;
    const int counts = format == 1 ? 2 : 1;
    std::vector<ReplayRecord> records;
    double now = 0.5;
    const auto clockAt = [&](double t) {
        ReplayRecord r;
        r.kind = ReplayRecord::Kind::Clock;
        r.clock = static_cast<double>(static_cast<long long>(t * 1e6)) / 1e6;
        records.push_back(r);
    };
    for (int f = 0; f < kFramesInFile; ++f) {
        now += kFrameSeconds;
        for (int i = 0; i < readings; ++i) clockAt(now + i * 0.000137);
        for (int i = 0; i < counts; ++i) {
            ReplayRecord r;
            r.kind = ReplayRecord::Kind::Notes;
            r.notes = f % 3;
            records.push_back(r);
        }
        ReplayRecord move;
        move.kind = ReplayRecord::Kind::Input;
        move.input = InputEvent{InputEvent::Kind::MouseMoved, 300 + f % 7, 120 - f % 5};
        records.push_back(move);
        records.push_back(ReplayRecord{});
    }
    ReplayHeader header;
    header.formatVersion = format;
    return writeReplay(header, records);
}

void BM_ReplayReadingAFrame(benchmark::State& state) {
    const std::string bytes = windowFrames(static_cast<std::uint64_t>(state.range(0)));
    ReplayHeader header;
    ReplayRecord record;
    std::string error;
    auto source = std::make_unique<ReplayMemorySource>(bytes);
    auto reader = std::make_unique<ReplayReader>(*source);
    reader->readHeader(header, error);
    for (auto _ : state) {
        auto next = reader->next(record, error);
        while (next == ReplayReader::Next::Record && record.kind != ReplayRecord::Kind::FrameEnd)
            next = reader->next(record, error);
        if (next != ReplayReader::Next::Record) {
            state.PauseTiming();
            source = std::make_unique<ReplayMemorySource>(bytes);
            reader = std::make_unique<ReplayReader>(*source);
            reader->readHeader(header, error);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(record);
    }
    state.counters["bytes/frame"] =
        static_cast<double>(bytes.size()) / static_cast<double>(kFramesInFile);
}
// The argument is the format.
BENCHMARK(BM_ReplayReadingAFrame)->Arg(1)->Arg(2);

}  // namespace
