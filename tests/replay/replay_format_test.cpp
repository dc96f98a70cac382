// The replay file: what is written comes back bit for bit, a frame takes a few bytes,
// and anything that is not a whole replay is refused with one line.
#include "replay/replay_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/machine.h"
#include "support/replay_bytes.h"

namespace veldrox {
namespace {

using Kind = ReplayRecord::Kind;
using Event = InputEvent::Kind;

// These builders set the kind and its own field and leave the rest at their defaults.
// expectSameRecords() compares every field, so a reader that left stale values in a record would
// be noticed.
ReplayRecord clockAt(double t) {
    ReplayRecord r;
    r.kind = Kind::Clock;
    r.clock = t;
    return r;
}
ReplayRecord notes(int n) {
    ReplayRecord r;
    r.kind = Kind::Notes;
    r.notes = n;
    return r;
}
// Only a mouse move uses y; the other kinds leave it 0 and carry what they have in value.
ReplayRecord input(Event kind, int value, int y = 0) {
    ReplayRecord r;
    r.kind = Kind::Input;
    r.input = {kind, value, y};
    return r;
}
// Relies on a default-made ReplayRecord being a frame end; a different default kind would change
// every list built here.
ReplayRecord frameEnd() {
    return ReplayRecord{};
}
ReplayRecord end(std::string line) {
    ReplayRecord r;
    r.kind = Kind::End;
    r.stateLine = std::move(line);
    return r;
}

// The defaults give a regular, empty data file in the newest format. The start time is the last
// millisecond of a day, just inside the range: 86400 itself is refused further down.
ReplayHeader header(StoredFileKind kind = StoredFileKind::Regular, std::string bytes = "",
                    std::uint64_t format = kReplayFormatVersion) {
    ReplayHeader h;
    h.formatVersion = format;
    h.programVersion = "1.1.0";
    h.startTimeOfDay = 86399.999;
    h.dataFileKind = kind;
    h.dataFileBytes = std::move(bytes);
    return h;
}

void expectSameRecords(const std::vector<ReplayRecord>& got,
                       const std::vector<ReplayRecord>& wanted) {
    // The loop indexes both vectors by the size of one, so unequal sizes must end the helper here.
    // The return leaves only the helper, not the test that called it.
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, wanted[i].kind) << i;
        // Compares bits because == calls -0.0 and 0.0 equal, and the two must come back as
        // different readings.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[i].clock),
                  std::bit_cast<std::uint64_t>(wanted[i].clock))
            << i << ": " << got[i].clock << " for " << wanted[i].clock;
        EXPECT_EQ(got[i].notes, wanted[i].notes) << i;
        EXPECT_EQ(got[i].input, wanted[i].input) << i;
        EXPECT_EQ(got[i].stateLine, wanted[i].stateLine) << i;
    }
}

TEST(ReplayFormat, EveryRecordComesBackAsWrittenEdgeValuesToo) {
    const std::vector<ReplayRecord> records = {
        // Whole microseconds, the same reading again, a step back, readings that are
        // no whole number of microseconds, signed zeros, the largest exact count and
        // what lies beyond it.
        clockAt(0), clockAt(0), clockAt(0.000001), clockAt(0.016667), clockAt(0.000002),
        clockAt(1.0 / 60), clockAt(1.0 / 60), clockAt(-0.0), clockAt(0.0), clockAt(-3.5),
        clockAt(9007199254.740991), clockAt(9007199254.740993), clockAt(1e300), clockAt(-1e300),
        clockAt(std::numeric_limits<double>::denorm_min()), clockAt(12.5),
        // A virtual clock's frames: one frame after the last reading, after the one before.
        clockAt(3.1), clockAt(3.1 + kFrameSeconds), clockAt(3.1 + kFrameSeconds + 0.001),
        clockAt(3.1 + kFrameSeconds + kFrameSeconds),
        // Note counts, up and down to the ends of an int.
        notes(0), notes(4096), notes(3), notes(INT_MAX), notes(INT_MIN), notes(0),
        // Every kind of input at the ends of its range.
        input(Event::Character, 0), input(Event::Character, 255), input(Event::Extended, 59),
        input(Event::KeyboardByte, 0x81), input(Event::MouseMoved, 0, 0),
        input(Event::MouseMoved, 639, 349), input(Event::MouseMoved, INT_MIN, INT_MAX),
        input(Event::MouseMoved, INT_MAX, INT_MIN), input(Event::MouseMoved, -5, 7),
        input(Event::MouseButtons, 3), input(Event::MouseButtons, -1),
        input(Event::MouseButtons, INT_MIN), input(Event::MouseButtons, INT_MAX),
        input(Event::WindowClosed, 0), input(Event::FocusLost, 0), frameEnd(), frameEnd(),
        clockAt(13), end("state frame=2 seconds=0.00 where=start")};
    // A frame of more input events than one record of format 2 holds.
    std::vector<ReplayRecord> crowded = {clockAt(20), notes(1)};
    // Five events more than three full records hold, so at least four records are needed for the
    // frame. The odd i go out as key codes and have to stay at or below 255, which ties this list
    // to the size of the limit.
    for (int i = 0; i < 3 * kReplayMostInputsARecord + 5; ++i)
        crowded.push_back(i % 2 == 0 ? input(Event::MouseMoved, i, 349 - i)
                                     : input(Event::Character, i));
    crowded.push_back(frameEnd());
    struct Case {
        // Held by reference, so the vectors must live as long as the cases; both are locals of the
        // test declared before them.
        const std::vector<ReplayRecord>& records;
        long long frames;
        bool ended;  // with the End record
    };
    for (const std::uint64_t format : {std::uint64_t{1}, kReplayFormatVersion}) {
        for (const Case& c : {Case{records, 2, true}, Case{crowded, 1, false}}) {
            const std::vector<ReplayRecord>& writtenRecords = c.records;
            // The explicit length 6 keeps the bytes after the zero, where a plain C string would
            // stop after one. Line ends, 0x1A and 0xFF follow because a text-mode or signed-char
            // slip would change them.
            const ReplayHeader written =
                header(StoredFileKind::Regular, std::string("a\0\r\n\x1a\xff", 6), format);
            const ReadBack back = readBack(writeReplay(written, writtenRecords));
            // Nothing past the header means anything if the header was refused, so the test stops
            // here and shows the reader's message.
            ASSERT_TRUE(back.headerRead) << back.error;
            EXPECT_EQ(back.header.formatVersion, format);
            EXPECT_EQ(back.header.programVersion, written.programVersion);
            EXPECT_EQ(back.header.startTimeOfDay, written.startTimeOfDay);
            EXPECT_EQ(back.header.dataFileKind, written.dataFileKind);
            EXPECT_EQ(back.header.dataFileBytes, written.dataFileBytes);
            EXPECT_EQ(back.last, ReplayReader::Next::EndOfFile) << format << back.error;
            // A missing End record is what marks a recording as cut off; reaching the end of the
            // file is the normal finish in both cases.
            EXPECT_EQ(back.cutOff, !c.ended) << format;
            EXPECT_EQ(back.frames, c.frames) << format;
            expectSameRecords(back.records, writtenRecords);
        }
    }
}

// Each header is written with one End record behind it, so a header field of the wrong length
// would also spoil the record that follows. Bytes given with a Missing file are dropped, and
// overlong texts are cut to their limits instead of failing the write.
TEST(ReplayFormat, TheHeaderKeepsEachKindOfDataFileAndCutsTheLongTexts) {
    struct Case {
        ReplayHeader written;
        std::string version, bytes, line;
    };
    // 20000 bytes are more than the 16384 a data file may have, and the version of 40 characters
    // is longer than what is kept of it.
    ReplayHeader longOnes = header(StoredFileKind::Regular, std::string(20000, 'x'));
    longOnes.programVersion = std::string(40, '9');
    const Case cases[] = {
        {header(StoredFileKind::Missing, "ignored"), "1.1.0", "", "s"},
        {header(StoredFileKind::Other), "1.1.0", "", "s"},
        {header(StoredFileKind::Regular), "1.1.0", "", ""},
        {longOnes, std::string(kReplayMostVersionBytes, '9'),
         std::string(kReplayMostDataFileBytes, 'x'), std::string(kReplayMostStateLineBytes, 's')},
    };
    for (const Case& c : cases) {
        // Only the last case expects a line of full length, and it is written 100 characters
        // longer to force the cut. The others are written just as they are expected back.
        const std::string line = c.line.size() == kReplayMostStateLineBytes
                                     ? std::string(kReplayMostStateLineBytes + 100, 's')
                                     : c.line;
        const ReadBack back = readBack(writeReplay(c.written, {end(line)}));
        ASSERT_TRUE(back.headerRead) << back.error;
        EXPECT_EQ(back.header.dataFileKind, c.written.dataFileKind);
        EXPECT_EQ(back.header.programVersion, c.version);
        EXPECT_EQ(back.header.dataFileBytes, c.bytes);
        // records[0] is read next, so an empty list has to end the test first.
        ASSERT_EQ(back.records.size(), 1u) << back.error;
        EXPECT_EQ(back.records[0].stateLine, c.line);
    }
}

// A frame of play in the window: a dozen readings of a clock in whole microseconds a
// few microseconds apart, one a frame later, a couple of note counts, a mouse move.
TEST(ReplayFormat, AFrameOfPlayInTheWindowTakesAFewBytesAReadingInFormatOne) {
    std::vector<ReplayRecord> frames;
    // Time is counted in whole microseconds and divided only when a reading is made. Adding up
    // doubles would drift away from readings that are whole microseconds.
    long long micros = 12345678;
    for (int i = 0; i < 100; ++i) {
        micros += 16667;
        frames.push_back(clockAt(static_cast<double>(micros) / 1e6));
        for (int r = 0; r < 11; ++r) {
            // The eleven gaps grow as 3, 6, up to 33 microseconds, 198 in all, so a frame moves
            // the clock on by 16667 + 198 = 16865.
            micros += 3 * (r + 1);
            frames.push_back(clockAt(static_cast<double>(micros) / 1e6));
        }
        frames.push_back(notes(2));
        frames.push_back(notes(2));
        frames.push_back(input(Event::MouseMoved, 321 + i % 3, 120));
        frames.push_back(frameEnd());
    }
    const ReplayHeader formatOne = header(StoredFileKind::Regular, "", 1);
    // A replay with no records gives the header's own size, which is then taken off so that the
    // average covers the frames alone.
    const std::size_t headerBytes = writeReplay(formatOne, {}).size();
    const double perFrame =
        static_cast<double>(writeReplay(formatOne, frames).size() - headerBytes) / 100;
    // 12 readings, 2 counts, a move and the frame's end: 16 records.
    EXPECT_LE(perFrame, 16 * 2.0);
    // A format 1 record is at least one byte long, so fewer than 16 bytes would mean that records
    // were lost and not that they were packed well.
    EXPECT_GE(perFrame, 16);
}

// The simulator's frames: the clock moves on by a frame, a short wait in each.
TEST(ReplayFormat, AFrameOfTheVirtualClockTakesAByteAReadingInFormatOne) {
    std::vector<ReplayRecord> frames;
    // Two thirds of a second is no whole number of microseconds, so the first reading cannot go
    // out as a microsecond count and takes the exact form.
    double frameStart = 2.0 / 3;
    for (int i = 0; i < 100; ++i) {
        // Each start is the last one plus the same constant, in the same double arithmetic, so a
        // record meaning "one frame on" can reproduce it bit for bit.
        frameStart += kFrameSeconds;
        frames.push_back(clockAt(frameStart));
        frames.push_back(clockAt(frameStart));
        frames.push_back(frameEnd());
    }
    const ReplayHeader formatOne = header(StoredFileKind::Regular, "", 1);
    const std::size_t headerBytes = writeReplay(formatOne, {}).size();
    // The first reading is exact (9 bytes); each later frame takes 3.
    EXPECT_EQ(writeReplay(formatOne, frames).size() - headerBytes, 9 + 2 + 99 * 3u);
}

// Format 2: a frame is one record of the frame's readings, its clock, its count of
// queued notes and its input; what did not change takes nothing beyond the head.
TEST(ReplayFormat, AFrameIsOneRecordOfAFewBytesInFormatTwo) {
    // frame appends the records of frame i to the list, and bytesAFrame is the most that a frame
    // may take on average over 200 of them.
    struct Case {
        const char* what;
        std::function<void(int, std::vector<ReplayRecord>&)> frame;
        double bytesAFrame;
    };
    // The simulator: the clock one frame and a 1 ms wait on, as each frame of play.
    const auto virtualClock = [](int i) {
        // Multiplied out for each frame instead of added up, so the steps between readings can
        // differ in their last bits. The limit of 1.25 leaves 50 bytes over 200 frames for such
        // steps.
        return (i + 1) * kFrameSeconds + 1.0 / (kTicksPerSecond * 54) + 100;
    };
    const Case cases[] = {
        {"a virtual clock, the notes unchanged",
         [&](int i, auto& r) {
             r.push_back(clockAt(virtualClock(i)));
             r.push_back(notes(3));
             r.push_back(frameEnd());
         },
         1.25},
        {"a window's clock exactly a frame on",
         [&](int i, auto& r) {
             r.push_back(clockAt((1000000 + 16667 * i) / 1e6));
             r.push_back(notes(0));
             r.push_back(frameEnd());
         },
         1},
        {"a window's clock a little late, a note queued, the mouse moving",
         [&](int i, auto& r) {
             // The lateness runs through 0 to 119 microseconds, so the step from frame to frame
             // varies and can be shorter than 16667. Count and mouse change from frame to frame
             // too, which leaves little to omit.
             r.push_back(clockAt((1000000 + 16667 * i + (i * 37) % 120) / 1e6));
             r.push_back(notes(i % 5));
             r.push_back(input(Event::MouseMoved, 321 + i % 3, 120 - i % 2));
             r.push_back(frameEnd());
         },
         6.5},
    };
    for (const Case& c : cases) {
        std::vector<ReplayRecord> frames;
        for (int i = 0; i < 200; ++i) c.frame(i, frames);
        const std::size_t headerBytes = writeReplay(header(), {}).size();
        const std::string bytes = writeReplay(header(), frames);
        // The first frame's clock may take its 8 bytes.
        const double perFrame = static_cast<double>(bytes.size() - headerBytes - 9) / 200;
        // The 9 bytes taken off are the first frame's head and exact clock, so the limit is held
        // against the steady cost of a frame.
        EXPECT_LE(perFrame, c.bytesAFrame) << c.what;
        // A small size proves nothing if something was dropped, so the same bytes must also give
        // back all 200 frames and each record.
        const ReadBack back = readBack(bytes);
        EXPECT_EQ(back.frames, 200) << c.what << back.error;
        expectSameRecords(back.records, frames);
    }
}

// A small replay of three frames and its end.
struct SmallReplay {
    std::string bytes;
    std::vector<std::size_t> wholeFrameEnds;  // after the header and after each frame
};

// Drives the writer directly because the sink's write ends are needed. It relies on the header,
// each frame and the closing part reaching the sink as one write each; were a frame split over
// two, a place inside it would count as a boundary.
SmallReplay smallReplay(std::uint64_t format) {
    StringSink sink;
    ReplayWriter writer(sink);
    writer.header(header(StoredFileKind::Regular, "1000 1 A\r\n", format));
    for (int f = 0; f < 3; ++f) {
        writer.clock(0.5 + f * 0.016667);
        // The added third makes this reading no whole number of microseconds, so cuts also fall
        // inside an exact double.
        writer.clock(0.5 + f * 0.016667 + 1.0 / 3);
        // A reading below zero, which only an exact double holds.
        if (f == 1) writer.clock(-0.25);
        writer.notes(f);
        writer.input({Event::MouseMoved, 100 + f, 50 - f});
        writer.input({Event::Character, 'q'});
        writer.frameEnd();
    }
    // This reading comes after the last frame end, so it belongs to the closing part. A cut from
    // here on still leaves three whole frames.
    writer.clock(1);
    writer.end("state frame=3");
    SmallReplay replay{sink.bytes, sink.writeEnds};
    // With the closing write removed, the list holds the header's end and three frame ends, and an
    // index into it equals the number of whole frames before that place.
    replay.wholeFrameEnds.pop_back();  // the end itself
    return replay;
}

// Tries each length from empty to one byte short. A cut on a boundary reads as a recording that
// simply stops; any other is a fault whose message tells of the cut. The complete replay is read
// last and must not count as cut off.
void expectCutsSayWhatIsWhole(const SmallReplay& replay) {
    for (std::size_t cut = 0; cut < replay.bytes.size(); ++cut) {
        const ReadBack back = readBack(replay.bytes.substr(0, cut));
        const auto boundary =
            std::find(replay.wholeFrameEnds.begin(), replay.wholeFrameEnds.end(), cut);
        if (boundary != replay.wholeFrameEnds.end()) {
            EXPECT_TRUE(back.headerRead && back.last == ReplayReader::Next::EndOfFile)
                << cut << ": " << back.error;
            EXPECT_TRUE(back.cutOff) << cut;
            // Index 0 is the end of the header with no frame behind it, index 1 the end of the
            // first frame, and so on.
            EXPECT_EQ(back.frames, boundary - replay.wholeFrameEnds.begin()) << cut;
            continue;
        }
        // A cut inside the header leaves headerRead false; a later one lets the header through and
        // fails at the broken frame.
        EXPECT_TRUE(!back.headerRead || back.last == ReplayReader::Next::Fault) << cut;
        const std::string wanted = cut == 0 ? "the replay is empty" : "cut off";
        EXPECT_NE(back.error.find(wanted), std::string::npos) << cut << ": " << back.error;
        EXPECT_EQ(back.error.find('\n'), std::string::npos);
        // Past the header: the frames before the cut are whole, and read to their end.
        const long long whole =
            std::upper_bound(replay.wholeFrameEnds.begin(), replay.wholeFrameEnds.end(), cut) -
            replay.wholeFrameEnds.begin() - 1;
        // whole counts the boundaries at or before the cut, less one for the header: a cut inside
        // the second frame passes two boundaries and gives 1.
        EXPECT_EQ(back.cutInsideAFrame, back.headerRead) << cut;
        // Inside the header no boundary has been passed and whole is -1, which must not reach the
        // frame checks below.
        if (!back.headerRead) continue;
        EXPECT_EQ(back.frames, whole) << cut;
        // Read again with the number of whole frames as the limit, the same broken bytes must end
        // cleanly after that frame instead of reporting the fault.
        const ReadBack ended = readBack(replay.bytes.substr(0, cut), whole);
        EXPECT_EQ(ended.last, ReplayReader::Next::EndOfFile) << cut << ": " << ended.error;
        EXPECT_TRUE(ended.cutOff) << cut;
        EXPECT_EQ(ended.frames, whole) << cut;
    }
    const ReadBack whole = readBack(replay.bytes);
    EXPECT_EQ(whole.last, ReplayReader::Next::EndOfFile) << whole.error;
    EXPECT_FALSE(whole.cutOff);
}

TEST(ReplayFormat, ACutAfterAWholeFrameIsACutOffRecordingAndAnyOtherCutSaysWhatIsWhole) {
    for (const std::uint64_t format : {std::uint64_t{1}, kReplayFormatVersion})
        expectCutsSayWhatIsWhole(smallReplay(format));
}
// Seven bits go into a byte, the lowest first, and the top bit says that more follow: 200 becomes
// 0xC8 0x01. Zero still takes one byte.
std::string varint(std::uint64_t v) {
    std::string s;
    while (v >= 0x80) {
        s.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    s.push_back(static_cast<char>(v));
    return s;
}
// The tag sits in the low four bits with the payload above it, all in one varint: tag 7 with
// payload 256 is 4103, written 0x87 0x20. A payload has 60 bits at most, since the shift drops the
// top four.
std::string record(unsigned tag, std::uint64_t payload) {
    return varint((payload << 4) | tag);
}
std::string magic() {
    return std::string(reinterpret_cast<const char*>(kReplayMagic.data()), kReplayMagic.size());
}
// Shifting puts the lowest byte first whatever the machine's own byte order: 1.0 is six zero
// bytes, then 0xF0 and 0x3F.
std::string le64(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    std::string s;
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(bits >> (8 * i)));
    return s;
}
// A header by hand: format, version text, start time, data file kind and bytes.
std::string handHeader(std::uint64_t format = 1, std::string version = "1.1.0", double start = 100,
                       int kind = 0, std::string file = "") {
    // With the defaults 16 bytes follow the magic: format 1, version 1 + 5, start time 8, kind 1.
    // The first record then begins at byte 24, the number some messages below are checked for, so
    // a change to the defaults moves it.
    std::string s = magic() + varint(format) + varint(version.size()) + version + le64(start);
    s.push_back(static_cast<char>(kind));
    // Only kind 1 is followed by a count and bytes; for the others the records start right after
    // the kind.
    if (kind == 1) s += varint(file.size()) + file;
    return s;
}

// Each case is a replay spoiled in one place, with a piece of the message it must give. Pieces
// with a number in them also pin the limit or the place reported. Spoiled headers come first, then
// records of format 1, then the same ideas in format 2.
TEST(ReplayFormat, FilesThatAreNoReplayThisProgramPlaysAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // A complete header of format 1, so whatever is refused in a case built on it lies in the
    // records appended.
    const std::string ok = handHeader();
    // The huge counts have no bytes behind them, so the limit must be checked on the count alone;
    // reading first would report a cut. In the record past 64 bits, nine bytes fill 63 bits, so
    // the tenth may add just one and the 2 overflows. For the mouse sums, 200 stands for +100 and
    // ~1 for the largest 64-bit number, while 199 stands for -100 and ~0 for the smallest.
    const Case cases[] = {
        {"empty", "", "the replay is empty"},
        {"a zip file", "PK\x03\x04\x14\x00\x00\x00\x08\x00", "not a VELDROX replay"},
        {"text", "state frame=1 seconds=0.00\n", "not a VELDROX replay"},
        {"magic through a text-mode copy", "\x89VDX\n\x1a\n", "not a VELDROX replay"},
        {"another format", handHeader(3),
         "a replay of format 3, and this VELDROX plays formats 1 to 2"},
        {"format 0", handHeader(0), "a replay of format 0"},
        {"a format beyond any number", magic() + std::string(10, '\xff') + '\x01',
         "holds a number too"},
        {"a huge version", magic() + varint(1) + varint(1000000), "version of 1000000 bytes"},
        {"a version that is no text", handHeader(1, "1.\n"), "not text"},
        {"a start time past midnight", handHeader(1, "1.1.0", 86400), "out of range"},
        {"a start time that is no number",
         handHeader(1, "1.1.0", std::numeric_limits<double>::quiet_NaN()), "out of range"},
        {"an unknown kind of data file", handHeader(1, "1.1.0", 0, 3), "unknown kind"},
        {"a huge data file count",
         magic() + varint(1) + varint(0) + le64(0) + '\x01' + varint(std::uint64_t{1} << 40),
         "a data file of 1099511627776 bytes (at most 16384)"},
        {"a huge state line", ok + record(12, std::uint64_t{1} << 30),
         "a state line of 1073741824 bytes (at most 4096)"},
        {"a state line of two lines", ok + record(12, 3) + "a\nb", "not one line"},
        {"an unknown record", ok + record(14, 0), "an unknown record (byte 24)"},
        {"a frame on before any reading", ok + record(13, 0), "counts a frame on from a clock"},
        {"a frame on from a reading long gone", ok + record(0, 2) + record(13, 1),
         "counts a frame on from a clock"},
        {"a key code past 255", ok + record(7, 256), "key code out of range"},
        {"a record number too long", ok + std::string(11, '\x80') + '\x01', "too long"},
        {"a record number past 64 bits", ok + std::string(9, '\xff') + '\x02', "too large"},
        {"bytes after the end", ok + record(12, 1) + "s" + record(4, 0), "goes on after its end"},
        {"a repeated reading first", ok + record(1, 0), "repeats a clock reading"},
        {"a frame end with a payload", ok + record(4, 1), "malformed frame end"},
        {"a window event with a payload", ok + record(10, 2), "malformed window event"},
        {"an exact reading with a payload", ok + record(2, 1) + le64(1), "malformed clock"},
        {"a clock beyond exact microseconds", ok + record(0, std::uint64_t{1} << 55),
         "clock reading out of range"},
        {"a clock reading that is no number",
         ok + record(2, 0) + le64(std::numeric_limits<double>::quiet_NaN()),
         "clock reading out of range (byte 24)"},
        {"a clock reading of infinity",
         ok + record(2, 0) + le64(std::numeric_limits<double>::infinity()),
         "clock reading out of range"},
        {"notes beyond an int", ok + record(3, std::uint64_t{1} << 33), "note count out of range"},
        {"buttons beyond an int", ok + record(6, std::uint64_t{1} << 33),
         "mouse buttons out of range"},
        {"a mouse beyond an int", ok + record(5, std::uint64_t{1} << 40) + varint(0),
         "moves the mouse out of range"},
        // Sums that would leave 64 bits before the range is checked (UBSan's finding).
        {"a mouse move past 64 bits",
         ok + record(5, 0) + varint(200) + record(5, 0) + varint(~std::uint64_t{1}),
         "moves the mouse out of range"},
        {"a mouse move below 64 bits",
         ok + record(5, 0) + varint(199) + record(5, 0) + varint(~std::uint64_t{0}),
         "moves the mouse out of range"},
    };
    // Format 2: the heads, clocks and events of one record a frame.
    const std::string two = handHeader(2);
    // Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The right shift gives all ones for a negative number and zero otherwise.
    const auto zz = [](std::int64_t v) {
        return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    };
    // In a head the low three bits choose the clock's form, with 7 for the end record, and the
    // next two the form of the count. 0x20 announces input and 0x40 the frame's end, so 0x60 is
    // both.
    const std::string inputs = "\x60";  // input and the frame's end
    // An input event holds its kind in the low three bits and its value above them: 256 << 3 is a
    // key of 256, and 1 << 3 | 5 a window event with a payload it may not have. In the step to
    // infinity, the bits of 1.0 (0x3FF0 at the top) added twice give 0x7FE0, and 2^52 more makes
    // 0x7FF0, which is infinity.
    const Case formatTwo[] = {
        {"a head of unknown bits", two + varint(0x80), "an unknown record (byte 24)"},
        {"an empty head", two + varint(0), "an unknown record (byte 24)"},
        {"an unknown kind of clock", two + "\x06", "an unknown record"},
        {"an unknown kind of count", two + "\x18", "an unknown record"},
        {"the end with a frame's end", two + "\x47", "an unknown record"},
        {"microseconds on from an inexact reading", two + "\x05" + le64(1.0 / 3) + "\x02",
         "counts microseconds on from a reading that is none"},
        {"a clock beyond exact microseconds", two + "\x01" + varint(zz(std::int64_t{1} << 55)),
         "clock reading out of range"},
        {"a step from a reading below zero", two + "\x05" + le64(-1.0) + "\x04",
         "clock reading out of range"},
        // 1.0 stepped on from 0 by its own bits and then by 2^52 more: infinity's bits.
        {"a step up to infinity",
         two + "\x05" + le64(1.0) + "\x03" + varint(zz(std::int64_t{1} << 52)),
         "clock reading out of range"},
        {"a step past 64 bits",
         two + "\x05" + le64(std::numeric_limits<double>::max()) + "\x03" +
             varint(zz(std::numeric_limits<std::int64_t>::max())),
         "clock reading out of range"},
        {"an exact reading that is no number",
         two + "\x05" + le64(std::numeric_limits<double>::quiet_NaN()),
         "clock reading out of range (byte 24)"},
        {"a count beyond an int", two + "\x50" + varint(std::uint64_t{1} << 33),
         "note count out of range"},
        {"no input events", two + inputs + varint(0), "a record of 0 input events"},
        {"too many input events", two + inputs + varint(65), "a record of 65 input events"},
        {"a key code past 255", two + inputs + varint(1) + varint(256 << 3),
         "key code out of range"},
        {"an unknown input event", two + inputs + varint(1) + varint(7), "unknown input event"},
        {"a window event with a payload", two + inputs + varint(1) + varint(1 << 3 | 5),
         "malformed window event"},
        {"buttons beyond an int",
         two + inputs + varint(1) + varint(zz(std::int64_t{1} << 33) << 3 | 4),
         "mouse buttons out of range"},
        {"a mouse move past 64 bits",
         two + inputs + varint(2) + varint(3) + varint(200) + varint(3) + varint(~std::uint64_t{1}),
         "moves the mouse out of range"},
        {"a huge state line", two + varint(7) + varint(std::uint64_t{1} << 30),
         "a state line of 1073741824 bytes (at most 4096)"},
        {"a state line of two lines", two + varint(7) + varint(3) + "a\nb", "not one line"},
        {"bytes after the end", two + varint(7) + varint(1) + "s" + "\x40",
         "goes on after its end"},
    };
    // The two tables differ in length, and as spans they share one type and can go through the
    // same checks.
    for (const auto& table : {std::span<const Case>(cases), std::span<const Case>(formatTwo)})
        for (const Case& c : table) {
            const ReadBack back = readBack(c.bytes);
            // A refusal can come from the header or from a later record, and either counts; the
            // message decides whether it was the right one.
            EXPECT_TRUE(!back.headerRead || back.last == ReplayReader::Next::Fault) << c.what;
            EXPECT_NE(back.error.find(c.message), std::string::npos)
                << c.what << ": " << back.error;
            // The message must stay on one line even where the spoiled text holds a line break
            // itself, as in "1.\n" or "a\nb".
            EXPECT_EQ(back.error.find('\n'), std::string::npos) << c.what;
        }
}

}  // namespace
}  // namespace veldrox
