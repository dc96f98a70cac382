// Any bytes as a replay: the reader refuses them with one line or reads them whole;
// what it reads writes out and reads back the same; and a replay it takes (or one cut
// inside a frame, up to its last whole frame) plays through the program to an end
// that says why, in a bounded number of frames.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "fuzz_support.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "replay/replay_format.h"
#include "replay/replay_host.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/state_line.h"

namespace {

using namespace veldrox;

constexpr long long kMostFrames = 600;

class StringSink final : public ReplaySink {
  public:
    bool write(const std::uint8_t* data, std::size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

struct Read {
    bool whole = false;
    long long wholeFrames = -1;  // of a file cut inside a frame, which plays up to them
    ReplayHeader header;
    std::vector<ReplayRecord> records;
};

Read readAll(std::string_view bytes) {
    Read read;
    ReplayMemorySource source(bytes);
    ReplayReader reader(source);
    std::string error;
    if (!reader.readHeader(read.header, error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            fuzz::fault("a header refused without one line");
        return read;
    }
    ReplayRecord record;
    while (true) {
        const auto next = reader.next(record, error);
        if (next == ReplayReader::Next::Fault) {
            if (error.empty() || error.find('\n') != std::string::npos)
                fuzz::fault("a record refused without one line");
            if (reader.cutInsideAFrame()) read.wholeFrames = reader.frames();
            return read;
        }
        if (next == ReplayReader::Next::EndOfFile) break;
        read.records.push_back(record);
    }
    if (reader.next(record, error) != ReplayReader::Next::EndOfFile)
        fuzz::fault("more after the end of the file");
    read.whole = true;
    return read;
}

std::string rewrite(const Read& read) {
    StringSink sink;
    ReplayWriter writer(sink);
    writer.header(read.header);
    for (const ReplayRecord& r : read.records) writer.write(r);
    return sink.bytes;
}

bool sameRecords(const std::vector<ReplayRecord>& a, const std::vector<ReplayRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Clocks are compared by their bits, not as numbers: a NaN then matches the same NaN,
        // which == would deny, and 0.0 differs from -0.0, which == would take as equal.
        if (a[i].kind != b[i].kind || a[i].notes != b[i].notes || a[i].input != b[i].input ||
            a[i].stateLine != b[i].stateLine ||
            std::bit_cast<std::uint64_t>(a[i].clock) != std::bit_cast<std::uint64_t>(b[i].clock))
            return false;
    }
    return true;
}

// `lastFrame` >= 0: the file is cut inside the frame after it, and plays up to it.
void play(std::string_view bytes, long long lastFrame) {
    ReplayMemorySource source(bytes);
    ReplayReader reader(source);
    ReplayHeader header;
    std::string error;
    if (!reader.readHeader(header, error)) fuzz::fault("a header read once is refused again");
    if (lastFrame >= 0) reader.endAfterFrame(lastFrame);
    ReplayHost::Options options;
    options.holdAtFrame = kMostFrames;
    ReplayHost host(reader, header, options);
    setInputTap(&host);
    // As a replay of either format is played (Replay::play).
    setHostReading(header.formatVersion == 1 ? HostReading::AtEveryRead
                                             : HostReading::OncePerFrame);
    try {
        resetProgram(host);
        runProgram();
    } catch (const WindowClosed&) {
    }
    stateLine();
    host.takeStoredEnd();
    setHostReading(HostReading::OncePerFrame);
    setInputTap(nullptr);
    if (host.ending() == ReplayHost::Ending::Playing) fuzz::fault("a replay that never ended");
    if (host.ending() == ReplayHost::Ending::Damaged) fuzz::fault("a whole replay read as damaged");
    if (lastFrame >= 0 && host.ending() == ReplayHost::Ending::Finished)
        fuzz::fault("a cut replay finished");
    if (host.ending() != ReplayHost::Ending::Finished && host.message().empty())
        fuzz::fault("a replay that ended early without saying why");
    if (frameCount() > kMostFrames) fuzz::fault("a replay held past its frame");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::workInOwnDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Read read = readAll(bytes);
    setDataFilePath(kDataFileName);
    if (read.wholeFrames >= 0) {
        play(bytes, read.wholeFrames);
        return 0;
    }
    if (!read.whole) return 0;
    const Read again = readAll(rewrite(read));
    if (!again.whole || !sameRecords(read.records, again.records))
        fuzz::fault("a replay written out again reads back otherwise");
    play(bytes, -1);
    return 0;
}
