#pragma once
// A replay: everything the program read from its host, in the order it read it,
// so that the same program fed the same readings plays the same game again.
//
// The file is a small header and then one record after another:
//
//   header   8 bytes      the magic 89 'V' 'D' 'X' 0D 0A 1A 0A (a text-mode copy
//                         or a 7-bit channel damages it, and it is caught here)
//            varint       the format version (kReplayFormatVersion, or 1)
//            varint, n    the program's version, n bytes ("1.1.0")
//            8 bytes      the host's time of day at the start, an IEEE double, little end first
//            1 byte       the data file at the start: 0 none, 1 a regular file, 2 something
//                         else of that name (a directory, a FIFO ...)
//            varint, n    for a regular file: its first n bytes (all the program reads)
//
// The varints are unsigned LEB128 (seven bits a byte, least significant first); signed
// values are zigzag coded (0, -1, 1, -2 ... as 0, 1, 2, 3 ...).
//
// Format 2 (the machine reads its host once a frame, HostReading::OncePerFrame): one
// record a frame, holding the frame's readings in the order the machine makes them, the
// clock, the count of queued notes, the input, and the frame's end; each part is there
// only when it was read, each value coded as the change from the one before. A record
// begins with one varint, its head:
//
//   bits 0-2  the clock: 0 none; 1 whole microseconds, a varint of the zigzag change
//             from one frame (16667 us) after the last reading follows; 2 exactly
//             16667 us after it; 3 a step of the double's bits from the last reading
//             (positive readings, as a virtual clock's), a varint of the zigzag change
//             from the last such step follows; 4 the same step as the last; 5 any other
//             (finite) reading, 8 bytes of IEEE double follow; 7, with no other bit, the
//             End record: a varint of the length of the final state line and its bytes
//   bits 3-4  the count of queued notes: 0 none, 1 the same as the last, 2 a varint of
//             the zigzag change follows
//   bit 5     input: a varint n (1 to kReplayMostInputsARecord), n events follow, each a
//             varint (payload << 3) | kind: 0 Character, 1 Extended, 2 KeyboardByte
//             (payload the code), 3 MouseMoved (payload the zigzag change of x, then a
//             varint of that of y), 4 MouseButtons (the zigzag bits), 5 WindowClosed,
//             6 FocusLost
//   bit 6     the frame ends here (its input is taken in); the readings at the reset,
//             before the first frame, make a record without it
//
// A frame of the simulator whose clock moves on as the last one did takes one byte; a
// window's frame two or three, a few more when the mouse moves.
//
// Format 1 (every reading went to the host, HostReading::AtEveryRead): one record a
// reading or event, each a varint (payload << 4) | kind, some kinds with more bytes after it:
//
//   0 ClockMicros   a clock reading of whole microseconds: payload the zigzag change
//                   from the last such reading (starting at 0)
//   1 ClockSame     a clock reading equal to the one before
//   2 ClockExact    any other (finite) clock reading: 8 bytes of IEEE double follow
//   3 Notes         a count of queued notes: payload the zigzag change from the last
//   4 FrameEnd      the end of one input pump: the end of a frame
//   5 MouseMoved    payload the zigzag change of x, then a varint of that of y
//   6 MouseButtons  payload the zigzag button bits
//   7 Character     payload the code      8 Extended      payload the scan code
//   9 KeyboardByte  payload the byte      10 WindowClosed 11 FocusLost
//   12 End          the program ended: payload the length of its final state line,
//                   whose bytes follow; nothing may follow it
//   13 ClockFrameOn a clock reading one frame (kFrameSeconds, added as a double) after
//                   one of the last four different readings: payload 0 the last, 1 the
//                   one before, up to 3
//
// The writer sends each frame's records to the file at the end of that frame, so a
// recording cut off by a crash or a kill still holds every frame up to the last one;
// the reader takes a file that ends after a whole frame as such a recording, and says
// of one cut anywhere later (inside a record too) how many frames before it are whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/input_events.h"

namespace veldrox {

inline constexpr std::array<std::uint8_t, 8> kReplayMagic = {0x89, 'V',  'D',  'X',
                                                             '\r', '\n', 0x1A, '\n'};
inline constexpr std::uint64_t kReplayFormatVersion = 2;
// The oldest format this program still plays.
inline constexpr std::uint64_t kReplayOldestFormatVersion = 1;
// The input events one record of format 2 holds at most; a frame with more takes more
// records.
inline constexpr int kReplayMostInputsARecord = 64;
// Bounds of the header's and the end's texts, so no file makes the reader take more.
inline constexpr std::size_t kReplayMostVersionBytes = 32;
// More than the program ever reads of its data file.
inline constexpr std::size_t kReplayMostDataFileBytes = 16384;
inline constexpr std::size_t kReplayMostStateLineBytes = 4096;

enum class StoredFileKind : std::uint8_t { Missing = 0, Regular = 1, Other = 2 };

struct ReplayHeader {
    std::uint64_t formatVersion = kReplayFormatVersion;
    std::string programVersion;
    double startTimeOfDay = 0;
    StoredFileKind dataFileKind = StoredFileKind::Missing;
    std::string dataFileBytes;
};

// One thing the program read, as the reader gives it back.
struct ReplayRecord {
    enum class Kind : std::uint8_t { Clock, Notes, Input, FrameEnd, End };
    Kind kind = Kind::FrameEnd;
    double clock = 0;
    int notes = 0;
    InputEvent input;
    std::string stateLine;  // End
};

// What a record holds, in words: "a clock reading", "the end of the program" ...
std::string_view describe(ReplayRecord::Kind kind);

// The last few different clock readings, newest first: a reading is often the same as
// the last one, or one frame after one of these.
class ReplayClockHistory {
  public:
    static constexpr int kSize = 4;
    int count() const { return count_; }
    double operator[](int i) const { return readings_[static_cast<std::size_t>(i)]; }
    void note(double reading);

  private:
    std::array<double, kSize> readings_{};
    int count_ = 0;
};

// Where the writer's bytes go.
class ReplaySink {
  public:
    virtual ~ReplaySink() = default;
    // Takes all the bytes; false when they could not be kept.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
};

// Where the reader's bytes come from.
class ReplaySource {
  public:
    virtual ~ReplaySource() = default;
    // Up to `size` bytes into `data`; 0 at the end, -1 when the source cannot be read.
    virtual long read(std::uint8_t* data, std::size_t size) = 0;
};

// Encodes records into a buffer it keeps (nothing is allocated per record) and hands
// the buffer to the sink at the end of each frame, at the end, and whenever it fills.
class ReplayWriter {
  public:
    explicit ReplayWriter(ReplaySink& sink) : sink_(sink) {}
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Written out at once.
    void header(const ReplayHeader& header);
    void clock(double value);
    void notes(int count);
    void input(const InputEvent& event);
    // Ends the frame and sends it.
    void frameEnd();
    // The last record (the line is cut to kReplayMostStateLineBytes), sent at once.
    void end(std::string_view stateLine);
    // Any one record as the reader gives it back, by the call of its kind above.
    void write(const ReplayRecord& record);
    // A sink that failed once is given nothing more.
    bool failed() const { return failed_; }

    static constexpr std::size_t kBufferSize = 64 * 1024;

  private:
    void record(unsigned kind, std::uint64_t payload);
    void varint(std::uint64_t value);
    void bytes(const void* data, std::size_t size);
    void makeRoom(std::size_t size);
    void send();
    bool oneRecordAFrame() const { return format_ >= 2; }
    // Format 2: the record gathered so far goes into the buffer.
    void flushFrameRecord(bool frameEnds);
    bool framePending() const { return frame_.hasClock || frame_.hasNotes || frame_.inputs > 0; }
    void frameClock(double value);
    void frameInput(const InputEvent& event);

    // The readings of the format 2 record being gathered.
    struct PendingRecord {
        bool hasClock = false;
        bool hasNotes = false;
        double clock = 0;
        int notes = 0;
        int inputs = 0;
        std::array<InputEvent, kReplayMostInputsARecord> input{};
    };

    ReplaySink& sink_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
    std::uint64_t format_ = kReplayFormatVersion;
    PendingRecord frame_;
    double lastClock_ = 0;
    std::int64_t lastStep_ = 0;
    ReplayClockHistory clocks_;
    std::int64_t lastMicros_ = 0;
    std::int64_t lastNotes_ = 0;
    std::int64_t lastX_ = 0, lastY_ = 0;
};

// Decodes a replay from its source through a buffer of its own, never holding more
// of the file than that, and checks every value against what a recording can hold.
// Every fault is a one-line message.
class ReplayReader {
  public:
    explicit ReplayReader(ReplaySource& source) : source_(source) {}
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;

    // False, with `error` set, for a file that is not a replay this program plays.
    bool readHeader(ReplayHeader& header, std::string& error);

    enum class Next {
        Record,
        EndOfFile,  // after the End record, or after a whole frame (cutOff())
        Fault,
    };
    Next next(ReplayRecord& record, std::string& error);

    // The frames read so far (FrameEnd records).
    long long frames() const { return frames_; }
    // The file ended after a whole frame, without its End record.
    bool cutOff() const { return ended_ && !sawEnd_; }
    // The fault was the file's end inside a frame (inside a record too): the frames
    // before it are whole, and a reader told to end after them (endAfterFrame) plays them.
    bool cutInsideAFrame() const { return cutInsideAFrame_; }
    // The file is taken to end after that many frames, as if cut off there.
    void endAfterFrame(long long frames) { lastFrame_ = frames; }

    static constexpr std::size_t kBufferSize = 64 * 1024;

  private:
    // -1 at the end of the source; -2 when it cannot be read.
    int byte();
    bool varint(std::uint64_t& value, std::string& error);
    bool fill(std::uint8_t* data, std::size_t size);
    bool fault(std::string& error, std::string message);
    bool cutInside(std::string& error);
    // Format 1: the next record of the file. Format 2: the next part of the record being
    // read, or the head (and the clock and count) of the next record.
    Next nextReading(ReplayRecord& record, std::string& error);
    Next nextOfFrameRecord(ReplayRecord& record, std::string& error);
    bool readFrameHead(std::uint64_t head, ReplayRecord& record, std::string& error);
    bool readFrameClock(unsigned mode, std::string& error);
    bool readFrameInput(ReplayRecord& record, std::string& error);
    // At a record's start: whether one may begin here, EndOfFile when the file ends
    // where it may.
    std::optional<Next> atRecordStart(std::string& error);

    // What is left to give of the format 2 record being read.
    struct RecordLeft {
        bool clock = false;
        bool notes = false;
        int inputs = 0;
        bool frameEnd = false;
        bool any() const { return clock || notes || inputs > 0 || frameEnd; }
    };

    ReplaySource& source_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t have_ = 0, at_ = 0;
    long long offset_ = 0;  // of the next byte in the file
    bool readFailed_ = false;
    long long frames_ = 0;
    bool inHeader_ = true;
    bool lastWasFrameEnd_ = true;  // the header ends on a boundary too
    bool sawEnd_ = false;
    bool ended_ = false;
    bool cutInsideAFrame_ = false;
    long long lastFrame_ = -1;  // endAfterFrame; -1 none
    std::uint64_t format_ = kReplayFormatVersion;
    RecordLeft left_;
    double recordClock_ = 0;
    int recordNotes_ = 0;
    double lastClock_ = 0;
    std::int64_t lastStep_ = 0;
    ReplayClockHistory clocks_;
    std::int64_t lastMicros_ = 0;
    std::int64_t lastNotes_ = 0;
    std::int64_t lastX_ = 0, lastY_ = 0;
};

// A replay file on disk, written with plain writes as it grows.
class ReplayFileSink final : public ReplaySink {
  public:
    // Creates (or empties) the file; valid() tells whether that worked, error() why not.
    // Nothing is opened, emptied or made when `path` is not a regular file (a FIFO, a
    // device) or names the file `keepOff` names (the game's data file), through links too.
    explicit ReplayFileSink(const std::string& path, const std::string& keepOff = "");
    ~ReplayFileSink() override;
    ReplayFileSink(const ReplayFileSink&) = delete;
    ReplayFileSink& operator=(const ReplayFileSink&) = delete;
    bool valid() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    // A write that fails says so once on stderr; the game plays on unrecorded.
    bool write(const std::uint8_t* data, std::size_t size) override;

  private:
    std::string path_;
    std::string error_;
    int fd_ = -1;
};

// A replay file read from disk.
class ReplayFileSource final : public ReplaySource {
  public:
    explicit ReplayFileSource(const std::string& path);
    ~ReplayFileSource() override;
    ReplayFileSource(const ReplayFileSource&) = delete;
    ReplayFileSource& operator=(const ReplayFileSource&) = delete;
    bool valid() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    long read(std::uint8_t* data, std::size_t size) override;

  private:
    std::string error_;
    int fd_ = -1;
};

// Bytes in memory, for the tests, the fuzzer and the benchmark.
class ReplayMemorySource final : public ReplaySource {
  public:
    explicit ReplayMemorySource(std::string_view bytes) : bytes_(bytes) {}
    long read(std::uint8_t* data, std::size_t size) override;

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace veldrox
