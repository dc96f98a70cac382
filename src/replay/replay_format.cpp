/*
 * Turns the readings a program takes from its host into a compact byte stream and back, and opens,
 * writes and reads the files that hold it. ReplayWriter gathers bytes in a buffer and passes them
 * to a sink; ReplayReader pulls bytes from a source and yields one ReplayRecord per call of next.
 * Below format 2 a reading is a tagged varint of its own, while format 2 groups clock, note count
 * and input under one head byte. Many values are stored as changes, so both sides must update
 * their last values at the same points. The header has to come first, as it settles the format.
 */
#include "replay/replay_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "machine/machine.h"

namespace veldrox {
namespace {

namespace tag {
// These numbers are the low four bits of a record in the file, so renumbering one would make
// existing replays unreadable. What stands above them is the payload.
enum : unsigned {
    ClockMicros = 0,
    ClockSame = 1,
    ClockExact = 2,
    Notes = 3,
    FrameEnd = 4,
    MouseMoved = 5,
    MouseButtons = 6,
    Character = 7,
    Extended = 8,
    KeyboardByte = 9,
    WindowClosed = 10,
    FocusLost = 11,
    End = 12,
    ClockFrameOn = 13,
};
}  // namespace tag
// A record's first varint is payload * 16 + tag: a note count change of +1 has payload 2 and is
// stored as 2 * 16 + 3 = 35, one byte.
constexpr unsigned kTagBits = 4;
// Must follow the highest tag in use; the reader refuses the tags above it, 14 and 15.
constexpr unsigned kLastTag = tag::ClockFrameOn;

// The parts of a format 2 record's head.
namespace head {
// Bits 0 to 2 choose how the clock is stored, bits 3 and 4 do the same for the note count, bit 5
// announces input and bit 6 ends the frame. A reading one frame on, with unchanged notes and no
// input, is 2 + 8 + 64 = 74, a single byte for the whole frame. End is a head by itself and is not
// combined with other bits.
enum : unsigned {
    ClockNone = 0,
    ClockMicros = 1,
    ClockFrameMicros = 2,
    ClockStep = 3,
    ClockSameStep = 4,
    ClockExact = 5,
    End = 7,
    ClockMask = 7,
    NotesSame = 1u << 3,
    NotesChanged = 2u << 3,
    NotesMask = 3u << 3,
    Input = 1u << 5,
    FrameEnd = 1u << 6,
    Known = ClockMask | NotesMask | Input | FrameEnd,
};
}  // namespace head
// The kinds of a format 2 input event.
namespace event {
// The numbering differs from that of the tags above, so the two sets must not be mixed. These
// values are in the file too and have to keep their meaning.
enum : unsigned {
    Character = 0,
    Extended = 1,
    KeyboardByte = 2,
    MouseMoved = 3,
    MouseButtons = 4,
    WindowClosed = 5,
    FocusLost = 6,
};
}  // namespace event
// Three bits leave 7 as the one kind without a meaning, which readFrameInput refuses.
constexpr unsigned kEventBits = 3;
// A window's frame on a clock of whole microseconds.
constexpr std::int64_t kFrameMicros = 16667;
// The bits of +infinity: every positive finite double's bits lie below them.
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000;

// Whole microseconds stay exact in a double up to 2^53 of them (285 years).
constexpr std::int64_t kMostMicros = std::int64_t{1} << 53;
constexpr double kMicrosPerSecond = 1e6;
constexpr double kSecondsPerDay = 86400;
// A varint of 64 bits takes at most ten bytes.
constexpr int kMostVarintBytes = 10;

// A double's bits and back (std::bit_cast, which not every standard library has yet).
std::uint64_t bitsOf(double value) {
    // Copying the bytes is the defined way to see a double's bits; reading it through a pointer to
    // another type would not be.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
double doubleOf(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Folds the sign into the lowest bit, so small changes either way make short varints: 0, -1, 1, -2
// become 0, 1, 2, 3. The right shift yields all ones for a negative value, which flips the other
// bits.
std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
// Undoes zigzag: for 3 the half is 1 and the low bit gives the mask -1, and 1 ^ -1 is -2.
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// The reading as whole microseconds, when it is exactly that many.
bool wholeMicros(double value, std::int64_t& micros) {
    // Written as a negated "less than" so that NaN is turned away as well. The limit also keeps
    // the product below within what llround can return.
    if (!(std::abs(value) < static_cast<double>(kMostMicros) / kMicrosPerSecond)) return false;
    micros = std::llround(value * kMicrosPerSecond);
    // Dividing again must give back the very same bits, because the reader rebuilds the reading by
    // this division. Negative zero fails here, as 0 / 1e6 is positive zero, and so is stored
    // exactly.
    return bitsOf(static_cast<double>(micros) / kMicrosPerSecond) == bitsOf(value);
}

// Compares bits and not values: +0 and -0 differ, and a NaN equals itself. A replayed reading has
// to match to the last bit.
bool same(double a, double b) {
    return bitsOf(a) == bitsOf(b);
}

// a + b into `sum`, false (and no sum made) when it would leave 64 bits: the change
// a record holds is the file's, and may be anything.
bool addChecked(std::int64_t a, std::int64_t b, std::int64_t& sum) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    // The limit is moved to the other side so that the test itself cannot overflow. With b = 5, a
    // sum is refused as soon as a is above the maximum minus 5.
    if (b > 0 ? a > kMost - b : a < kLeast - b) return false;
    sum = a + b;
    return true;
}

bool subtractChecked(std::int64_t a, std::int64_t b, std::int64_t& difference) {
    // The least value has no positive counterpart, so it cannot be negated for addChecked.
    // Subtracting it fits just when a is negative: -1 minus the minimum is exactly the maximum.
    if (b == std::numeric_limits<std::int64_t>::min()) {
        if (a >= 0) return false;
        difference = a - b;
        return true;
    }
    return addChecked(a, -b, difference);
}

// A reading whose bits the format 2 clock steps: a positive (or +0) finite double, whose
// bits then count up with its value.
bool steppable(double value) {
    // One unsigned comparison covers the cases: negative values have the top bit set and so lie
    // above the limit, and infinity and NaN start at it.
    return bitsOf(value) < kInfinityBits;
}

// The step of the bits from one reading to the next, as both ends of a record keep it:
// 0 when either reading is no steppable one.
std::int64_t stepBetween(double from, double to) {
    if (!steppable(from) || !steppable(to)) return 0;
    // Both patterns are below 2^63 here, so neither the casts nor the difference can overflow. Two
    // equal readings give 0 as well, which is why 0 is not used as a step in the file.
    return static_cast<std::int64_t>(bitsOf(to)) - static_cast<std::int64_t>(bitsOf(from));
}

bool fitsInt(std::int64_t value) {
    return value >= INT_MIN && value <= INT_MAX;
}

// A fault's line names the byte of the record it was found in, unless it names one.
void placeFault(std::string& error, long long at) {
    // Goes by the wording of the message: varint's own faults already carry "(byte" and
    // cutInside's say "cut off". Rewording those changes what is added here.
    if (error.find("(byte") == std::string::npos && error.find("cut off") == std::string::npos)
        error += " (byte " + std::to_string(at) + ")";
}

// errno holds the last failure until another call changes it, so take this text before closing a
// file or doing other cleanup.
std::string errnoText() {
    return std::strerror(errno);
}

}  // namespace

std::string_view describe(ReplayRecord::Kind kind) {
    switch (kind) {
        case ReplayRecord::Kind::Clock:
            return "a clock reading";
        case ReplayRecord::Kind::Notes:
            return "a count of queued notes";
        case ReplayRecord::Kind::Input:
            return "an input event";
        case ReplayRecord::Kind::FrameEnd:
            return "the end of a frame's input";
        case ReplayRecord::Kind::End:
            return "the end of the program";
    }
    return "a record";
}

void ReplayClockHistory::note(double reading) {
    // Equal readings in a row take one place, so the list holds the last changes of the clock, not
    // the last calls. After 1.0, 2.0, 2.0 it is 2.0, 1.0. Writer and reader both rely on this, as
    // ClockFrameOn stores an index into the list.
    if (count_ > 0 && same(reading, readings_[0])) return;
    // Moves from the old end towards the new, so that no reading is overwritten before it has been
    // copied; the oldest drops out once the list is full.
    for (int i = kSize - 1; i > 0; --i) readings_[i] = readings_[i - 1];
    readings_[0] = reading;
    count_ = std::min(count_ + 1, kSize);
}

// ---------------------------------------------------------------------------
// Writing

void ReplayWriter::varint(std::uint64_t value) {
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    // Nothing here checks for space, so makeRoom must have been called for it.
    while (value >= 0x80) {
        buffer_[used_++] = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    buffer_[used_++] = static_cast<std::uint8_t>(value);
}

void ReplayWriter::bytes(const void* data, std::size_t size) {
    // Relies on an earlier makeRoom that counted these bytes.
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
}

void ReplayWriter::makeRoom(std::size_t size) {
    // Empties the buffer when the next piece does not fit behind what is there. A piece must not
    // be larger than the whole buffer, and one that is patched later has to be asked for in one
    // go.
    if (used_ + size > buffer_.size()) send();
}

void ReplayWriter::send() {
    // After one failed write the sink is not tried again, yet the buffer is still emptied, so the
    // callers go on as before and the later bytes are dropped.
    if (used_ > 0 && !failed_) failed_ = !sink_.write(buffer_.data(), used_);
    used_ = 0;
}

void ReplayWriter::record(unsigned kind, std::uint64_t payload) {
    // Enough for this varint and for what a caller may append without asking again: a second
    // varint (the mouse's y) or the eight bytes of an exact clock reading.
    makeRoom(2 * kMostVarintBytes + sizeof(double));
    varint((payload << kTagBits) | kind);
}

void ReplayWriter::header(const ReplayHeader& header) {
    // Both texts are cut to the limits readHeader enforces, so that a header written here is not
    // refused for its length.
    const std::size_t versionBytes =
        std::min(header.programVersion.size(), kReplayMostVersionBytes);
    const std::size_t fileBytes = std::min(header.dataFileBytes.size(), kReplayMostDataFileBytes);
    // The three varints are the format, the version's length and the data file's length; the 9 is
    // eight bytes of start time and one for the file kind.
    makeRoom(kReplayMagic.size() + 3 * kMostVarintBytes + versionBytes + 9 + fileBytes);
    bytes(kReplayMagic.data(), kReplayMagic.size());
    format_ = header.formatVersion;
    varint(header.formatVersion);
    varint(versionBytes);
    bytes(header.programVersion.data(), versionBytes);
    const std::uint64_t start = bitsOf(header.startTimeOfDay);
    // Lowest byte first whatever the machine's own order, so a replay can move between machines.
    for (int i = 0; i < 8; ++i) buffer_[used_++] = static_cast<std::uint8_t>(start >> (8 * i));
    buffer_[used_++] = static_cast<std::uint8_t>(header.dataFileKind);
    // For the other kinds the header ends with the kind byte; readHeader makes the same
    // distinction.
    if (header.dataFileKind == StoredFileKind::Regular) {
        varint(fileBytes);
        bytes(header.dataFileBytes.data(), fileBytes);
    }
    send();
}

void ReplayWriter::clock(double value) {
    if (oneRecordAFrame()) {
        // A record holds one clock reading and the reader hands it out before the notes and input.
        // What was read earlier must therefore leave in a record of its own, without an end of
        // frame, or the order would change.
        if (framePending()) flushFrameRecord(false);
        frame_.hasClock = true;
        frame_.clock = value;
        return;
    }
    std::int64_t micros = 0;
    int frameAfter = 0;
    // Looks from the newest reading back for one that lies exactly one frame before this value.
    // When there is none, frameAfter ends up equal to the count, which the tests below take as
    // "not found".
    while (frameAfter < clocks_.count() && !same(value, clocks_[frameAfter] + kFrameSeconds))
        ++frameAfter;
    // An unchanged clock is tried first, since it costs one byte whatever the value.
    if (clocks_.count() > 0 && same(value, clocks_[0])) {
        record(tag::ClockSame, 0);
    } else if (frameAfter < clocks_.count()) {
        record(tag::ClockFrameOn, static_cast<std::uint64_t>(frameAfter));
    } else if (wholeMicros(value, micros)) {
        // The change is from the last reading stored in this form, not from the last reading:
        // lastMicros_ moves in this branch alone, as in the reader. From 1000000 to 1016700 the
        // change 16700 becomes 33400 and, with the tag, a varint of three bytes.
        record(tag::ClockMicros, zigzag(micros - lastMicros_));
        lastMicros_ = micros;
    } else {
        record(tag::ClockExact, 0);
        // The last resort of nine bytes, for readings that none of the shorter forms would give
        // back bit for bit.
        const std::uint64_t bits = bitsOf(value);
        for (int i = 0; i < 8; ++i) buffer_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // Comes after the choice above, because that had to search the earlier readings only. The
    // reader notes its reading after decoding for the same reason.
    clocks_.note(value);
}

void ReplayWriter::notes(int count) {
    if (oneRecordAFrame()) {
        // Within a record the count comes before the input and occurs once, so a second count, or
        // one read after an event, starts a new record. A pending clock reading may stay, as it
        // precedes the count anyway.
        if (frame_.hasNotes || frame_.inputs > 0) flushFrameRecord(false);
        frame_.hasNotes = true;
        frame_.notes = count;
        return;
    }
    // Stored as the change from the last count: from 5 to 3 is -2, zigzagged to 3.
    record(tag::Notes, zigzag(count - lastNotes_));
    lastNotes_ = count;
}

void ReplayWriter::input(const InputEvent& event) {
    if (oneRecordAFrame()) {
        // A full record is written without an end of frame, and the frame goes on in the next one.
        // This keeps to the limit that readFrameHead checks and to the size of the array.
        if (frame_.inputs == kReplayMostInputsARecord) flushFrameRecord(false);
        frame_.input[static_cast<std::size_t>(frame_.inputs++)] = event;
        return;
    }
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::Character:
            // The cast to an unsigned byte keeps codes from 128 up positive even if they arrived
            // negative; the reader accepts 0 to 255.
            record(tag::Character, static_cast<std::uint8_t>(event.value));
            return;
        case Kind::Extended:
            record(tag::Extended, static_cast<std::uint8_t>(event.value));
            return;
        case Kind::KeyboardByte:
            record(tag::KeyboardByte, static_cast<std::uint8_t>(event.value));
            return;
        case Kind::MouseMoved:
            // A move takes two varints, x in the tagged one and y after it. From (100, 50) to
            // (103, 48) the changes 3 and -2 become 6 and 3, giving the bytes 65 03.
            record(tag::MouseMoved, zigzag(event.value - lastX_));
            varint(zigzag(event.y - lastY_));
            lastX_ = event.value;
            lastY_ = event.y;
            return;
        case Kind::MouseButtons:
            // The button state is stored whole and not as a change, so no earlier value is needed
            // to read it.
            record(tag::MouseButtons, zigzag(event.value));
            return;
        case Kind::WindowClosed:
            record(tag::WindowClosed, 0);
            return;
        case Kind::FocusLost:
            record(tag::FocusLost, 0);
            return;
    }
}

void ReplayWriter::frameEnd() {
    if (oneRecordAFrame())
        flushFrameRecord(true);
    else
        record(tag::FrameEnd, 0);
    // Handing over the bytes at the end of a frame means that a program stopping early loses no
    // more than the frame in progress, as far as the sink has taken the rest.
    send();
}

void ReplayWriter::frameClock(double value) {
    std::int64_t micros = 0, lastMicros = 0;
    // Must be taken before lastClock_ is replaced at the end.
    const std::int64_t step = stepBetween(lastClock_, value);
    std::int64_t stepChange = 0;
    // Both readings have to be whole microseconds, because the reader has only its last reading to
    // count on from and does this same test on it.
    if (wholeMicros(value, micros) && wholeMicros(lastClock_, lastMicros)) {
        const std::int64_t change = micros - lastMicros - kFrameMicros;
        // The change is measured against a frame of 16667 microseconds: 2.000000 to 2.016667
        // leaves 0 and needs the head alone, while 2.016660 leaves -7, one more byte.
        if (change == 0) {
            buffer_[used_++] = head::ClockFrameMicros;
        } else {
            buffer_[used_++] = head::ClockMicros;
            varint(zigzag(change));
        }
    } else if (step != 0 && step == lastStep_) {
        // The clock moved on by the same number of representable doubles as last time, so nothing
        // but the head is needed. A step of 0 is left out, since it may also mean that a reading
        // cannot be stepped.
        buffer_[used_++] = head::ClockSameStep;
    } else if (step != 0 && subtractChecked(step, lastStep_, stepChange)) {
        // Stores how much the step itself changed: after a step of 1000, one of 1003 is kept as
        // +3, zigzagged to 6. When that change does not fit in 64 bits the exact form below is
        // used.
        buffer_[used_++] = head::ClockStep;
        varint(zigzag(stepChange));
    } else {
        buffer_[used_++] = head::ClockExact;
        const std::uint64_t bits = bitsOf(value);
        for (int i = 0; i < 8; ++i) buffer_[used_++] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // Kept whichever form was chosen, as readFrameClock also does, so that both sides agree when a
    // later reading is stored by its step.
    lastStep_ = step;
    lastClock_ = value;
}

void ReplayWriter::frameInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // An event's varint is payload * 8 + kind, so the character A (65) is 520 and takes two bytes.
    const auto put = [&](unsigned kind, std::uint64_t payload) {
        varint((payload << kEventBits) | kind);
    };
    switch (event.kind) {
        case Kind::Character:
            put(event::Character, static_cast<std::uint8_t>(event.value));
            return;
        case Kind::Extended:
            put(event::Extended, static_cast<std::uint8_t>(event.value));
            return;
        case Kind::KeyboardByte:
            put(event::KeyboardByte, static_cast<std::uint8_t>(event.value));
            return;
        case Kind::MouseMoved:
            // Widened to 64 bits first, because the distance between two ints can be more than an
            // int holds.
            put(event::MouseMoved, zigzag(std::int64_t{event.value} - lastX_));
            varint(zigzag(std::int64_t{event.y} - lastY_));
            lastX_ = event.value;
            lastY_ = event.y;
            return;
        case Kind::MouseButtons:
            put(event::MouseButtons, zigzag(event.value));
            return;
        case Kind::WindowClosed:
            put(event::WindowClosed, 0);
            return;
        case Kind::FocusLost:
            put(event::FocusLost, 0);
            return;
    }
}

void ReplayWriter::flushFrameRecord(bool frameEnds) {
    // The longest event is a mouse move with its two varints.
    constexpr std::size_t kMostEventBytes = 2 * kMostVarintBytes;
    // The whole record is reserved at once. Were the buffer sent halfway, used_ would start again
    // at 0 and headAt would no longer point at this record's head.
    makeRoom(2 * kMostVarintBytes + 1 + sizeof(double) + kMostVarintBytes +
             kReplayMostInputsARecord * kMostEventBytes);
    // The head's clock part is put in by frameClock, the rest is added to it.
    const std::size_t headAt = used_;
    if (frame_.hasClock)
        frameClock(frame_.clock);
    else
        buffer_[used_++] = head::ClockNone;
    // Gathers the head's other bits while their data are written. The order in the file is head,
    // clock data, note change, number of events, events, and readFrameHead depends on it.
    unsigned rest = frameEnds ? head::FrameEnd : 0u;
    if (frame_.hasNotes) {
        // An unchanged count costs just its bit in the head; otherwise the change follows as a
        // varint.
        const std::int64_t change = std::int64_t{frame_.notes} - lastNotes_;
        rest |= change == 0 ? head::NotesSame : head::NotesChanged;
        if (change != 0) varint(zigzag(change));
        lastNotes_ = frame_.notes;
    }
    if (frame_.inputs > 0) {
        rest |= head::Input;
        varint(static_cast<std::uint64_t>(frame_.inputs));
        for (int i = 0; i < frame_.inputs; ++i)
            frameInput(frame_.input[static_cast<std::size_t>(i)]);
    }
    // Every head fits in one byte (Known < 0x80).
    buffer_[headAt] = static_cast<std::uint8_t>(buffer_[headAt] | rest);
    // Clearing the flags and the count is enough; the old values behind them are not looked at
    // again until they are set anew.
    frame_.hasClock = frame_.hasNotes = false;
    frame_.inputs = 0;
}

void ReplayWriter::end(std::string_view stateLine) {
    // Readings taken after the last frame end belong to a frame that never finished. They are
    // written without an end of frame, so the replay does not count one too many.
    if (oneRecordAFrame() && framePending()) flushFrameRecord(false);
    // Cut to the length the reader accepts.
    stateLine = stateLine.substr(0, std::min(stateLine.size(), kReplayMostStateLineBytes));
    makeRoom(2 * kMostVarintBytes + stateLine.size());
    if (oneRecordAFrame()) {
        // In this form the head stands alone and the length has its own varint. In the older form
        // below the length is the tag's payload: 20 bytes make 20 * 16 + 12 = 332.
        varint(head::End);
        varint(stateLine.size());
    } else {
        varint((std::uint64_t{stateLine.size()} << kTagBits) | tag::End);
    }
    bytes(stateLine.data(), stateLine.size());
    send();
}

// Sends a record that was read back through the same calls as live recording. With one record a
// frame, the readings are therefore grouped afresh here and may wait for the frame's end before
// they are written.
void ReplayWriter::write(const ReplayRecord& record) {
    switch (record.kind) {
        case ReplayRecord::Kind::Clock:
            clock(record.clock);
            break;
        case ReplayRecord::Kind::Notes:
            notes(record.notes);
            break;
        case ReplayRecord::Kind::Input:
            input(record.input);
            break;
        case ReplayRecord::Kind::FrameEnd:
            frameEnd();
            break;
        case ReplayRecord::Kind::End:
            end(record.stateLine);
            break;
    }
}

// ---------------------------------------------------------------------------
// Reading

int ReplayReader::byte() {
    // Returns 0 to 255 for a byte, -1 at the end of the source and -2 when reading failed. Callers
    // that need no distinction test for a negative value.
    if (at_ == have_) {
        // A failure is remembered, so the source is not asked again and later faults can name the
        // real cause.
        if (readFailed_) return -2;
        const long got = source_.read(buffer_.data(), buffer_.size());
        if (got < 0) {
            readFailed_ = true;
            return -2;
        }
        if (got == 0) return -1;
        have_ = static_cast<std::size_t>(got);
        at_ = 0;
    }
    // Counts the bytes handed out, not those fetched, so that messages name a position in the
    // replay.
    ++offset_;
    return buffer_[at_++];
}

bool ReplayReader::fault(std::string& error, std::string message) {
    // A failed read takes precedence over the caller's message, since the missing bytes would
    // otherwise look like a damaged replay. The false returned lets callers write "return
    // fault(...)".
    error = readFailed_ ? "the replay cannot be read" : std::move(message);
    return false;
}

bool ReplayReader::cutInside(std::string& error) {
    if (inHeader_) return fault(error, "the replay is cut off inside its header");
    // Set just when the bytes ran out, not when they could not be read, so the two can be told
    // apart.
    cutInsideAFrame_ = !readFailed_;
    return fault(error,
                 "the replay is cut off inside a record (byte " + std::to_string(offset_) + ")");
}

bool ReplayReader::fill(std::uint8_t* data, std::size_t size) {
    // Stops at the first byte it cannot get. The bytes taken before are used up, so callers report
    // a fault and do not try again.
    for (std::size_t i = 0; i < size; ++i) {
        const int b = byte();
        if (b < 0) return false;
        data[i] = static_cast<std::uint8_t>(b);
    }
    return true;
}

bool ReplayReader::varint(std::uint64_t& value, std::string& error) {
    value = 0;
    // Puts the groups of seven bits back together, lowest first: AC 02 gives 44 + 2 * 128 = 300.
    // Nine bytes carry 63 bits, which leaves a single one for the tenth.
    for (int i = 0; i < kMostVarintBytes; ++i) {
        const int b = byte();
        if (b < 0) return cutInside(error);
        const std::uint64_t bits = static_cast<std::uint64_t>(b & 0x7F);
        // The tenth byte holds the top bit alone.
        if (i == kMostVarintBytes - 1 && bits > 1)
            return fault(error, "the replay holds a number too large (byte " +
                                    std::to_string(offset_) + ")");
        value |= bits << (7 * i);
        if ((b & 0x80) == 0) return true;
    }
    // Reached when the tenth byte still says that more follow.
    return fault(error,
                 "the replay holds a number too long (byte " + std::to_string(offset_) + ")");
}

bool ReplayReader::readHeader(ReplayHeader& header, std::string& error) {
    std::array<std::uint8_t, kReplayMagic.size()> magic{};
    std::size_t got = 0;
    // Takes what there is without failing yet, so that an empty file, a file of another sort and a
    // replay cut short each get their own message.
    for (; got < magic.size(); ++got) {
        const int b = byte();
        if (b < 0) break;
        magic[got] = static_cast<std::uint8_t>(b);
    }
    if (got == 0) return fault(error, "the replay is empty");
    // Compares as much as was read: a short file that begins like a replay is reported as cut off,
    // any other as no replay.
    if (!std::equal(magic.begin(), magic.begin() + static_cast<long>(got), kReplayMagic.begin()))
        return fault(error, "not a VELDROX replay");
    if (got < magic.size()) return cutInside(error);

    std::uint64_t value = 0;
    if (!varint(value, error)) return false;
    // Checked before the rest is interpreted, because another format may lay out its header
    // differently.
    if (value < kReplayOldestFormatVersion || value > kReplayFormatVersion)
        return fault(error, "a replay of format " + std::to_string(value) +
                                ", and this VELDROX plays formats " +
                                std::to_string(kReplayOldestFormatVersion) + " to " +
                                std::to_string(kReplayFormatVersion));
    header.formatVersion = value;
    format_ = value;
    if (!varint(value, error)) return false;
    // The length comes from the file, so it is limited before memory is set aside for it.
    if (value > kReplayMostVersionBytes)
        return fault(error,
                     "the replay names a program version of " + std::to_string(value) + " bytes");
    header.programVersion.assign(value, '\0');
    if (!fill(reinterpret_cast<std::uint8_t*>(header.programVersion.data()), value))
        return cutInside(error);
    // Allows printable ASCII alone. Bytes from 128 up are refused whether char is signed (below
    // the space) or not (above the tilde).
    for (const char c : header.programVersion)
        if (c < ' ' || c > '~') return fault(error, "the replay's program version is not text");

    std::array<std::uint8_t, 8> start{};
    if (!fill(start.data(), start.size())) return cutInside(error);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{start[i]} << (8 * i);
    header.startTimeOfDay = doubleOf(bits);
    // Phrased as "not within" so that NaN fails too. A full 86400 is already outside the day.
    if (!(header.startTimeOfDay >= 0 && header.startTimeOfDay < kSecondsPerDay))
        return fault(error, "the replay's time of day at the start is out of range");

    const int kind = byte();
    if (kind < 0) return cutInside(error);
    if (kind > static_cast<int>(StoredFileKind::Other))
        return fault(error, "the replay's data file is of an unknown kind");
    header.dataFileKind = static_cast<StoredFileKind>(kind);
    // The caller's header may have been used before; without this its old bytes would remain for a
    // kind that has none.
    header.dataFileBytes.clear();
    if (header.dataFileKind == StoredFileKind::Regular) {
        if (!varint(value, error)) return false;
        if (value > kReplayMostDataFileBytes)
            return fault(error, "the replay holds a data file of " + std::to_string(value) +
                                    " bytes (at most " + std::to_string(kReplayMostDataFileBytes) +
                                    ")");
        header.dataFileBytes.assign(value, '\0');
        if (!fill(reinterpret_cast<std::uint8_t*>(header.dataFileBytes.data()), value))
            return cutInside(error);
    }
    // From here on, cutInside reports a cut as one inside a record.
    inHeader_ = false;
    return true;
}

ReplayReader::Next ReplayReader::next(ReplayRecord& record, std::string& error) {
    // Once lastFrame_ frames have been handed out the replay counts as finished, even if the
    // source goes on. ended_ stays set, so further calls give the same answer.
    if (frames_ == lastFrame_) ended_ = true;
    if (ended_) return Next::EndOfFile;
    // The caller's record is reused, so no field may keep a value from the call before.
    record.kind = ReplayRecord::Kind::FrameEnd;
    record.clock = 0;
    record.notes = 0;
    record.input = InputEvent{};
    record.stateLine.clear();
    // Parts left over from a head already read come before any look at the source. Otherwise a
    // last record with readings still to hand out would be taken for a replay cut short.
    if (format_ >= 2 && left_.any()) return nextOfFrameRecord(record, error);
    if (const auto stop = atRecordStart(error)) return *stop;
    return format_ >= 2 ? nextOfFrameRecord(record, error) : nextReading(record, error);
}

std::optional<ReplayReader::Next> ReplayReader::atRecordStart(std::string& error) {
    // A record may begin where the file ends only after the end or a whole frame.
    if (at_ == have_) {
        // Fetches one byte merely to learn whether the source goes on; it is put back below for
        // the record's own reading.
        const int b = byte();
        if (b == -2) {
            fault(error, "");
            return Next::Fault;
        }
        if (b == -1) {
            // Ending after a whole frame without an end record is accepted, as happens when the
            // recording program did not finish normally.
            if (sawEnd_ || lastWasFrameEnd_) {
                ended_ = true;
                return Next::EndOfFile;
            }
            cutInsideAFrame_ = true;
            fault(error,
                  "the replay is cut off in the middle of frame " + std::to_string(frames_ + 1));
            // frames_ counts the finished frames, so the one cut short is the next.
            return Next::Fault;
        }
        // The byte is still in the buffer, as byte() has just moved past it, so stepping back one
        // place is possible.
        --at_;
        --offset_;
    }
    if (sawEnd_) {
        fault(error, "the replay goes on after its end (byte " + std::to_string(offset_) + ")");
        return Next::Fault;
    }
    return std::nullopt;
}

ReplayReader::Next ReplayReader::nextOfFrameRecord(ReplayRecord& record, std::string& error) {
    // One record in the file becomes several results, one a call, in the order clock, notes,
    // events, frame end. The head 74 gives a clock reading, a note count and a frame end in three
    // calls, and only then is the next head read.
    if (!left_.any()) {
        // Kept before reading, so that a fault names where the record begins and not where it was
        // noticed.
        const long long at = offset_;
        std::uint64_t word = 0;
        if (!varint(word, error)) return Next::Fault;
        if (!readFrameHead(word, record, error)) {
            placeFault(error, at);
            return Next::Fault;
        }
        // An end record was filled in completely by readFrameHead, and it leaves no parts behind.
        if (record.kind == ReplayRecord::Kind::End) {
            lastWasFrameEnd_ = false;
            return Next::Record;
        }
    }
    lastWasFrameEnd_ = false;
    if (left_.clock) {
        left_.clock = false;
        record.kind = ReplayRecord::Kind::Clock;
        record.clock = recordClock_;
    } else if (left_.notes) {
        left_.notes = false;
        record.kind = ReplayRecord::Kind::Notes;
        record.notes = recordNotes_;
    } else if (left_.inputs > 0) {
        const long long at = offset_;
        // Events are decoded when their turn comes, so between calls the source stands in the
        // middle of the record.
        if (!readFrameInput(record, error)) {
            placeFault(error, at);
            return Next::Fault;
        }
        left_.inputs -= 1;
    } else {
        // With the other parts gone, the frame end is what remains. That holds because
        // readFrameHead refuses a head of 0, which announces nothing at all.
        left_.frameEnd = false;
        record.kind = ReplayRecord::Kind::FrameEnd;
        lastWasFrameEnd_ = true;
        ++frames_;
    }
    return Next::Record;
}

bool ReplayReader::readFrameHead(std::uint64_t word, ReplayRecord& record, std::string& error) {
    // Compares the whole word: its low bits are also the clock mask, and 7 together with any other
    // bit is refused further down.
    if (word == head::End) {
        std::uint64_t length = 0;
        if (!varint(length, error)) return false;
        if (length > kReplayMostStateLineBytes)
            return fault(error, "the replay ends with a state line of " + std::to_string(length) +
                                    " bytes (at most " + std::to_string(kReplayMostStateLineBytes) +
                                    ")");
        record.kind = ReplayRecord::Kind::End;
        record.stateLine.assign(length, '\0');
        if (!fill(reinterpret_cast<std::uint8_t*>(record.stateLine.data()), length))
            return cutInside(error);
        // The length is given because the list starts with a NUL, where a plain literal would end.
        if (record.stateLine.find_first_of(std::string_view("\0\n\r", 3)) != std::string::npos)
            return fault(error, "the replay's final state is not one line");
        sawEnd_ = true;
        return true;
    }
    const unsigned clockMode = static_cast<unsigned>(word & head::ClockMask);
    const unsigned notesMode = static_cast<unsigned>(word & head::NotesMask);
    // Refuses unknown bits, the clock modes 6 and 7, both note bits at once and an empty head.
    if ((word & ~std::uint64_t{head::Known}) != 0 || clockMode > head::ClockExact ||
        notesMode == head::NotesMask || word == 0)
        return fault(error, "the replay holds an unknown record");
    // The clock's data come straight after the head, so they are read now and kept in recordClock_
    // until handed out.
    if (clockMode != head::ClockNone && !readFrameClock(clockMode, error)) return false;
    left_.clock = clockMode != head::ClockNone;
    left_.notes = notesMode != 0;
    if (notesMode == head::NotesChanged) {
        std::uint64_t change = 0;
        if (!varint(change, error)) return false;
        std::int64_t count = 0;
        // Checked before lastNotes_ is replaced, and what passes fits an int, so the conversion
        // below loses nothing.
        if (!addChecked(lastNotes_, unzigzag(change), count) || !fitsInt(count))
            return fault(error, "the replay holds a note count out of range");
        lastNotes_ = count;
    }
    // Needed for an unchanged count as well, which has no data of its own and repeats the last
    // one.
    recordNotes_ = static_cast<int>(lastNotes_);
    left_.inputs = 0;
    if ((word & head::Input) != 0) {
        std::uint64_t count = 0;
        if (!varint(count, error)) return false;
        // The writer sets the input bit only when there are events, so a count of 0 marks a
        // damaged record.
        if (count == 0 || count > static_cast<std::uint64_t>(kReplayMostInputsARecord))
            return fault(error, "the replay holds a record of " + std::to_string(count) +
                                    " input events (1 to " +
                                    std::to_string(kReplayMostInputsARecord) + ")");
        left_.inputs = static_cast<int>(count);
    }
    left_.frameEnd = (word & head::FrameEnd) != 0;
    return true;
}

bool ReplayReader::readFrameClock(unsigned mode, std::string& error) {
    const auto outOfRange = [&] {
        return fault(error, "the replay holds a clock reading out of range");
    };
    std::uint64_t payload = 0;
    double value = 0;
    switch (mode) {
        case head::ClockMicros:
        case head::ClockFrameMicros: {
            std::int64_t lastMicros = 0, micros = 0;
            // The writer uses these forms only after a reading of whole microseconds; from any
            // other there is nothing to count on from.
            if (!wholeMicros(lastClock_, lastMicros))
                return fault(error,
                             "the replay counts microseconds on from a reading that is none");
            if (mode == head::ClockMicros && !varint(payload, error)) return false;
            const std::int64_t change = mode == head::ClockMicros ? unzigzag(payload) : 0;
            // Adds a frame and then the change: 2000000 + 16667 - 7 gives 2016660, read as
            // 2.01666. The second call may write to micros because addChecked takes its operands
            // by value.
            if (!addChecked(lastMicros, kFrameMicros, micros) ||
                !addChecked(micros, change, micros) || micros > kMostMicros ||
                micros < -kMostMicros)
                return outOfRange();
            value = static_cast<double>(micros) / kMicrosPerSecond;
            break;
        }
        case head::ClockStep:
        case head::ClockSameStep: {
            if (mode == head::ClockStep && !varint(payload, error)) return false;
            // Starts as the last step, which is already the answer for ClockSameStep; ClockStep
            // adds its change to it.
            std::int64_t step = lastStep_, bits = 0;
            if (mode == head::ClockStep && !addChecked(lastStep_, unzigzag(payload), step))
                return outOfRange();
            // The result must again be the bits of a finite double that is not negative. A step of
            // 0 is refused, since it means there was no step to repeat.
            if (!steppable(lastClock_) || step == 0 ||
                !addChecked(static_cast<std::int64_t>(bitsOf(lastClock_)), step, bits) ||
                bits < 0 || static_cast<std::uint64_t>(bits) >= kInfinityBits)
                return outOfRange();
            value = doubleOf(static_cast<std::uint64_t>(bits));
            break;
        }
        case head::ClockExact: {
            std::array<std::uint8_t, 8> raw{};
            if (!fill(raw.data(), raw.size())) return cutInside(error);
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits |= std::uint64_t{raw[i]} << (8 * i);
            value = doubleOf(bits);
            // No host's clock reads infinity or something that is no number.
            if (!std::isfinite(value)) return outOfRange();
            break;
        }
        default:
            return fault(error, "the replay holds an unknown record");
    }
    // The step is worked out before lastClock_ is replaced and for all the modes, exactly as
    // frameClock does. A difference here would garble later readings stored by their step.
    lastStep_ = stepBetween(lastClock_, value);
    lastClock_ = value;
    recordClock_ = value;
    return true;
}

bool ReplayReader::readFrameInput(ReplayRecord& record, std::string& error) {
    std::uint64_t word = 0;
    if (!varint(word, error)) return false;
    const unsigned kind = static_cast<unsigned>(word & ((1u << kEventBits) - 1));
    const std::uint64_t payload = word >> kEventBits;
    record.kind = ReplayRecord::Kind::Input;
    // Returns true so that a case can fill in the record and succeed in one statement.
    const auto input = [&](InputEvent::Kind k, int value) {
        record.input = InputEvent{k, value, 0};
        return true;
    };
    switch (kind) {
        case event::Character:
        case event::Extended:
        case event::KeyboardByte: {
            if (payload > 0xFF) return fault(error, "the replay holds a key code out of range");
            const auto key = kind == event::Character  ? InputEvent::Kind::Character
                             : kind == event::Extended ? InputEvent::Kind::Extended
                                                       : InputEvent::Kind::KeyboardByte;
            return input(key, static_cast<int>(payload));
        }
        case event::MouseMoved: {
            std::uint64_t dy = 0;
            if (!varint(dy, error)) return false;
            std::int64_t x = 0, y = 0;
            // Both coordinates are checked before either is stored. The sums are made in 64 bits
            // and must then fit an int.
            if (!addChecked(lastX_, unzigzag(payload), x) || !addChecked(lastY_, unzigzag(dy), y) ||
                !fitsInt(x) || !fitsInt(y))
                return fault(error, "the replay moves the mouse out of range");
            lastX_ = x;
            lastY_ = y;
            record.input =
                InputEvent{InputEvent::Kind::MouseMoved, static_cast<int>(x), static_cast<int>(y)};
            return true;
        }
        case event::MouseButtons: {
            const std::int64_t buttons = unzigzag(payload);
            if (!fitsInt(buttons))
                return fault(error, "the replay holds mouse buttons out of range");
            return input(InputEvent::Kind::MouseButtons, static_cast<int>(buttons));
        }
        case event::WindowClosed:
        case event::FocusLost:
            // These events carry nothing, so a payload shows a damaged record.
            if (payload != 0) return fault(error, "the replay holds a malformed window event");
            return input(kind == event::WindowClosed ? InputEvent::Kind::WindowClosed
                                                     : InputEvent::Kind::FocusLost,
                         0);
        default:
            return fault(error, "the replay holds an unknown input event");
    }
}

ReplayReader::Next ReplayReader::nextReading(ReplayRecord& record, std::string& error) {
    const auto faulty = [&](std::string message) {
        fault(error, std::move(message));
        return Next::Fault;
    };
    // The record's start, since offset_ has moved on by the time a fault is found.
    const long long at = offset_;
    const auto where = [&] { return " (byte " + std::to_string(at) + ")"; };
    std::uint64_t word = 0;
    if (!varint(word, error)) return Next::Fault;
    const unsigned kind = static_cast<unsigned>(word & ((1u << kTagBits) - 1));
    const std::uint64_t payload = word >> kTagBits;
    if (kind > kLastTag) return faulty("the replay holds an unknown record" + where());
    const auto noPayload = [&] { return payload == 0; };
    const auto input = [&](InputEvent::Kind kind, int value) {
        record.kind = ReplayRecord::Kind::Input;
        record.input = InputEvent{kind, value, 0};
    };
    switch (kind) {
        case tag::ClockMicros: {
            std::int64_t micros = 0;
            // The limit of 2^53 keeps the conversion to double exact, so the division gives the
            // same bits that wholeMicros compared.
            if (!addChecked(lastMicros_, unzigzag(payload), micros) || micros > kMostMicros ||
                micros < -kMostMicros)
                return faulty("the replay holds a clock reading out of range" + where());
            lastMicros_ = micros;
            record.kind = ReplayRecord::Kind::Clock;
            record.clock = static_cast<double>(micros) / kMicrosPerSecond;
            break;
        }
        case tag::ClockSame:
            // There is nothing to repeat before the first reading.
            if (!noPayload() || clocks_.count() == 0)
                return faulty("the replay repeats a clock reading it does not have" + where());
            record.kind = ReplayRecord::Kind::Clock;
            record.clock = clocks_[0];
            break;
        case tag::ClockFrameOn:
            // The payload is a place in the history, 0 being the newest. It must be below the
            // number of readings held, which is smaller at the start of a replay.
            if (payload >= static_cast<std::uint64_t>(clocks_.count()))
                return faulty("the replay counts a frame on from a clock reading it does not have" +
                              where());
            record.kind = ReplayRecord::Kind::Clock;
            // The same addition the writer compared with, so the result has the same bits.
            record.clock = clocks_[static_cast<int>(payload)] + kFrameSeconds;
            if (!std::isfinite(record.clock))
                return faulty("the replay holds a clock reading out of range" + where());
            break;
        case tag::ClockExact: {
            if (!noPayload()) return faulty("the replay holds a malformed clock reading" + where());
            std::array<std::uint8_t, 8> raw{};
            if (!fill(raw.data(), raw.size())) {
                cutInside(error);
                return Next::Fault;
            }
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits |= std::uint64_t{raw[i]} << (8 * i);
            record.kind = ReplayRecord::Kind::Clock;
            record.clock = doubleOf(bits);
            // No host's clock reads infinity or something that is no number.
            if (!std::isfinite(record.clock))
                return faulty("the replay holds a clock reading out of range" + where());
            break;
        }
        case tag::Notes: {
            std::int64_t count = 0;
            if (!addChecked(lastNotes_, unzigzag(payload), count) || !fitsInt(count))
                return faulty("the replay holds a note count out of range" + where());
            lastNotes_ = count;
            record.kind = ReplayRecord::Kind::Notes;
            record.notes = static_cast<int>(count);
            break;
        }
        case tag::FrameEnd:
            if (!noPayload()) return faulty("the replay holds a malformed frame end" + where());
            record.kind = ReplayRecord::Kind::FrameEnd;
            break;
        case tag::MouseMoved: {
            std::uint64_t dy = 0;
            // The y change is a varint of its own behind the tagged one; a cut here is reported by
            // varint itself.
            if (!varint(dy, error)) return Next::Fault;
            std::int64_t x = 0, y = 0;
            if (!addChecked(lastX_, unzigzag(payload), x) || !addChecked(lastY_, unzigzag(dy), y) ||
                !fitsInt(x) || !fitsInt(y))
                return faulty("the replay moves the mouse out of range" + where());
            lastX_ = x;
            lastY_ = y;
            record.kind = ReplayRecord::Kind::Input;
            record.input =
                InputEvent{InputEvent::Kind::MouseMoved, static_cast<int>(x), static_cast<int>(y)};
            break;
        }
        case tag::MouseButtons: {
            const std::int64_t buttons = unzigzag(payload);
            if (!fitsInt(buttons))
                return faulty("the replay holds mouse buttons out of range" + where());
            input(InputEvent::Kind::MouseButtons, static_cast<int>(buttons));
            break;
        }
        case tag::Character:
        case tag::Extended:
        case tag::KeyboardByte: {
            if (payload > 0xFF) return faulty("the replay holds a key code out of range" + where());
            const auto key = kind == tag::Character  ? InputEvent::Kind::Character
                             : kind == tag::Extended ? InputEvent::Kind::Extended
                                                     : InputEvent::Kind::KeyboardByte;
            input(key, static_cast<int>(payload));
            break;
        }
        case tag::WindowClosed:
        case tag::FocusLost:
            if (!noPayload()) return faulty("the replay holds a malformed window event" + where());
            input(kind == tag::WindowClosed ? InputEvent::Kind::WindowClosed
                                            : InputEvent::Kind::FocusLost,
                  0);
            break;
        case tag::End: {
            // The payload is the line's length, limited before memory is set aside for it.
            if (payload > kReplayMostStateLineBytes)
                return faulty("the replay ends with a state line of " + std::to_string(payload) +
                              " bytes (at most " + std::to_string(kReplayMostStateLineBytes) + ")");
            record.kind = ReplayRecord::Kind::End;
            record.stateLine.assign(payload, '\0');
            if (!fill(reinterpret_cast<std::uint8_t*>(record.stateLine.data()), payload)) {
                cutInside(error);
                return Next::Fault;
            }
            if (record.stateLine.find_first_of(std::string_view("\0\n\r", 3)) != std::string::npos)
                return faulty("the replay's final state is not one line" + where());
            sawEnd_ = true;
            break;
        }
        default:
            return faulty("the replay holds an unknown record" + where());
    }
    if (record.kind == ReplayRecord::Kind::Clock) {
        // Readings of all four forms go into the history, as in ReplayWriter::clock; were one left
        // out, later indexes would point at the wrong reading.
        clocks_.note(record.clock);
    }
    // Reached only by records that were decoded in full. atRecordStart uses the flag to decide
    // whether the source may end here.
    lastWasFrameEnd_ = record.kind == ReplayRecord::Kind::FrameEnd;
    if (lastWasFrameEnd_) ++frames_;
    return Next::Record;
}

// ---------------------------------------------------------------------------
// Files

namespace {

// Where a path leads once its symbolic links are followed, those that lead to nothing
// yet too (a file written through one is made where it points).
std::filesystem::path placeOf(const std::string& path) {
    namespace fs = std::filesystem;
    // The calls below report through this instead of throwing, so an odd path leads to a poorer
    // answer and not to an exception.
    std::error_code failed;
    fs::path place = fs::absolute(path, failed);
    constexpr int kMostLinks = 40;  // as the system follows them
    // Follows one link a turn. The limit ends the loop when links lead round in a ring.
    for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(place, failed)); ++i) {
        const fs::path target = fs::read_symlink(place, failed);
        if (failed) break;
        // A relative target counts from the directory of the link, not the current one: /a/link
        // pointing to b/new leads to /a/b/new.
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    // Resolves the part of the path that exists and tidies the rest, so it also works for a file
    // not made yet. If that fails, the path is tidied as text alone.
    const fs::path canonical = fs::weakly_canonical(place, failed);
    return failed ? place.lexically_normal() : canonical;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    // Inode numbers are unique within one device only, so both have to match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The two paths name one file: the same inode (a hard link, a link, another spelling)
// or, while it does not exist or where the file system keeps no inode numbers
// (Windows), the same place.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // Both files must exist to be compared by inode; otherwise their places decide.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_ino != 0)
        return sameInode(sa, sb);
    return placeOf(a) == placeOf(b);
}

// The recording's file opened for writing and emptied; -1 with `error` set, and the
// file left as it was, when it is no regular file or is the one `keepOff` names.
int openRecordingTarget(const std::string& path, const std::string& keepOff, std::string& error) {
    // Closes the file if it was opened already, so that a refusal leaves no descriptor behind. The
    // reason arrives as a finished string, before close can change errno.
    const auto refuse = [&](int fd, const std::string& why) {
        error = path + " " + why;
        if (fd >= 0) ::close(fd);
        return -1;
    };
    const char* const dataFile = "is the game's data file, which a recording would empty";
    // Asked before opening, because O_CREAT would make the data file if it did not exist yet. An
    // empty keepOff means there is no file to keep off.
    if (!keepOff.empty() && sameFile(path, keepOff)) return refuse(-1, dataFile);
    // Neither emptied nor waited on before it is known to be a file of its own: a FIFO
    // without a reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && errno == ENXIO) return refuse(fd, "is not a regular file");
    if (fd < 0) {
        error = "cannot write " + path + ": " + errnoText();
        return -1;
    }
    struct stat opened {};
    // Asks about the file actually opened, not about the path, which may lead elsewhere by now.
    if (::fstat(fd, &opened) != 0) return refuse(fd, errnoText());
    if (!S_ISREG(opened.st_mode)) return refuse(fd, "is not a regular file");
    // Made between the look above and the opening: still the data file.
    struct stat kept {};
    if (!keepOff.empty() && ::stat(keepOff.c_str(), &kept) == 0 && kept.st_ino != 0 &&
        sameInode(opened, kept))
        return refuse(fd, dataFile);
    // Emptied here and not by the opening, so a file refused above keeps its contents.
    if (::ftruncate(fd, 0) != 0) return refuse(fd, errnoText());
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor now belongs to the caller; ReplayFileSink closes it.
    return fd;
}

}  // namespace

// error_ is filled in while fd_ is being initialised, so the class must declare error_ ahead of
// fd_.
ReplayFileSink::ReplayFileSink(const std::string& path, const std::string& keepOff)
    : path_(path), fd_(openRecordingTarget(path, keepOff, error_)) {}

ReplayFileSink::~ReplayFileSink() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReplayFileSink::write(const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0) return false;
    // The system may take fewer bytes than asked: of 100 it may write 60, and the next turn goes
    // on with the other 40.
    while (size > 0) {
        const ssize_t wrote = ::write(fd_, data, size);
        // Interrupted by a signal before anything was written, so the same bytes are tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // Said once at most, since the file is closed right after and later calls return at
            // the top.
            std::fprintf(stderr,
                         "veldrox: the replay %s cannot be written (%s); the game goes "
                         "on unrecorded.\n",
                         path_.c_str(), wrote < 0 ? errnoText().c_str() : "nothing written");
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

ReplayFileSource::ReplayFileSource(const std::string& path) {
    // Opened without waiting, so a FIFO of that name cannot hold the program up.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = "cannot read " + path + ": " + errnoText();
        return;
    }
    struct stat st {};
    // Directories, pipes and devices are refused along with a failed query. fd_ is then -1, which
    // makes read fail and leaves the destructor nothing to close.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = path + " is not a file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

ReplayFileSource::~ReplayFileSource() {
    if (fd_ >= 0) ::close(fd_);
}

long ReplayFileSource::read(std::uint8_t* data, std::size_t size) {
    if (fd_ < 0) return -1;
    while (true) {
        const ssize_t got = ::read(fd_, data, size);
        if (got < 0 && errno == EINTR) continue;
        // Passes on 0 at the end of the file and -1 on failure, the two cases ReplayReader::byte
        // tells apart.
        return got < 0 ? -1 : static_cast<long>(got);
    }
}

long ReplayMemorySource::read(std::uint8_t* data, std::size_t size) {
    // Gives at most what is left, and so 0 once the bytes are used up, which the reader takes as
    // the end.
    const std::size_t n = std::min(size, bytes_.size() - at_);
    std::memcpy(data, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
}

}  // namespace veldrox
