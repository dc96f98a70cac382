#pragma once
// Replays in memory for the tests and the benchmarks: sinks that keep or count what a
// writer sends, and reading a whole replay back.
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_format.h"

namespace veldrox {

// Keeps every byte, and where each write ended: the ends of the header and of the
// frames, where a recording cut off by a kill may end.
class StringSink final : public ReplaySink {
  public:
    bool write(const std::uint8_t* data, std::size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        writeEnds.push_back(bytes.size());
        return true;
    }
    std::string bytes;
    std::vector<std::size_t> writeEnds;
};

// Counts the bytes and throws them away: the encoding's whole work, no memory.
class CountingSink final : public ReplaySink {
  public:
    bool write(const std::uint8_t*, std::size_t size) override {
        bytes += static_cast<long long>(size);
        return true;
    }
    long long bytes = 0;
};

// A whole replay read back: its header, its records and how the reading ended.
struct ReadBack {
    bool headerRead = false;
    ReplayHeader header;
    std::vector<ReplayRecord> records;
    ReplayReader::Next last = ReplayReader::Next::Fault;
    std::string error;
    long long frames = 0;
    bool cutOff = false;
    bool cutInsideAFrame = false;
};

// Read to the end, or to the end of frame `lastFrame` (ReplayReader::endAfterFrame).
inline ReadBack readBack(const std::string& bytes, long long lastFrame = -1) {
    ReadBack back;
    ReplayMemorySource source(bytes);
    ReplayReader reader(source);
    if (lastFrame >= 0) reader.endAfterFrame(lastFrame);
    back.headerRead = reader.readHeader(back.header, back.error);
    if (!back.headerRead) return back;
    ReplayRecord record;
    while ((back.last = reader.next(record, back.error)) == ReplayReader::Next::Record)
        back.records.push_back(record);
    back.frames = reader.frames();
    back.cutOff = reader.cutOff();
    back.cutInsideAFrame = reader.cutInsideAFrame();
    return back;
}

// The records of the first `frames` whole frames, as a recording cut off after them.
inline std::vector<ReplayRecord> firstFrames(const std::vector<ReplayRecord>& records,
                                             long long frames) {
    long long seen = 0;
    std::size_t i = 0;
    for (; i < records.size() && seen < frames; ++i)
        if (records[i].kind == ReplayRecord::Kind::FrameEnd) ++seen;
    return {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(i)};
}

// Writes the header and the records, as a recording would have.
inline std::string writeReplay(const ReplayHeader& header,
                               const std::vector<ReplayRecord>& records) {
    StringSink sink;
    ReplayWriter writer(sink);
    writer.header(header);
    for (const ReplayRecord& record : records) writer.write(record);
    return sink.bytes;
}

}  // namespace veldrox
