#pragma once
// A replay: everything the program read from its host, in the order it read it,
// so that the same program fed the same readings plays the same game again.
//
// The file is a small header and then one record after another:
//
//   header   8 bytes      the magic 89 'V' 'D' 'X' 0D 0A 1A 0A (a text-mode copy
//                         or a 7-bit channel damages it, and it is caught here)
//            varint       the format version (kReplayFormatVersion)
//            varint, n    the program's version, n bytes ("1.1.0")
//            8 bytes      the host's time of day at the start, an IEEE double, little end first
//            1 byte       the data file at the start: 0 none, 1 a regular file, 2 something
//                         else of that name (a directory, a FIFO ...)
//            varint, n    for a regular file: its first n bytes (all the program reads)
//   records  varint       (payload << 4) | kind; some kinds carry more bytes after it
//
// The varints are unsigned LEB128 (seven bits a byte, least significant first); signed
// values are zigzag coded (0, -1, 1, -2 ... as 0, 1, 2, 3 ...). The records:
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
// A window's clock runs in whole microseconds, so its readings take one to three bytes;
// a virtual clock (the simulator's) mostly moves on by whole frames, which take one.
// The writer sends each frame's records to the file at the end of that frame, so a
// recording cut off by a crash or a kill still holds every frame up to the last one;
// the reader takes a file that ends after a whole frame as such a recording, and says
// of one cut anywhere later (inside a record too) how many frames before it are whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/input_events.h"

namespace veldrox {

inline constexpr std::array<std::uint8_t, 8> kReplayMagic = {0x89, 'V',  'D',  'X',
                                                             '\r', '\n', 0x1A, '\n'};
inline constexpr std::uint64_t kReplayFormatVersion = 1;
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

    ReplaySink& sink_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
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
