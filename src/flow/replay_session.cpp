/*
 * Records a run of the program into a file, and runs the program again from such a file to see
 * whether it ends in the same state. For a recording, create, record and finish are called in that
 * order, with the program run on the host that record returns. A replay is first read through by
 * open, which checks it and measures it, and then read again from its start by play. Both
 * directions use the program-wide input tap and data file path, so whoever sets them has to put
 * them back.
 */
#include "flow/replay_session.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/version.h"
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "replay/recording_host.h"
#include "replay/replay_format.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/state_line.h"

namespace veldrox {
namespace {

// The data file as it stands at the start of a recording.
void storeDataFile(ReplayHeader& header) {
    const std::string& path = dataFilePath();
    switch (fileKind(path)) {
        case FileKind::Missing:
            header.dataFileKind = StoredFileKind::Missing;
            return;
        case FileKind::Other:
            header.dataFileKind = StoredFileKind::Other;
            return;
        case FileKind::Regular:
            // At most kReplayMostDataFileBytes are asked for, which bounds what the header has to
            // carry.
            if (auto bytes = readFileStart(path, kReplayMostDataFileBytes)) {
                header.dataFileKind = StoredFileKind::Regular;
                header.dataFileBytes = std::move(*bytes);
            } else {
                // A regular file that cannot be read is stored as missing, so the replay starts
                // with no file in its scratch directory.
                header.dataFileKind = StoredFileKind::Missing;
            }
            return;
    }
}

// A directory of the replay's own, holding the data file as the recording started
// with it; the data file is pointed into it, and both are undone at the end.
class ScratchDataDirectory {
  public:
    ScratchDataDirectory() = default;
    // A copy would remove the same directory a second time, perhaps while the other still uses it.
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;
    ~ScratchDataDirectory() {
        // Empty until mkdtemp has succeeded: with no directory made, there is nothing to undo.
        if (directory_.empty()) return;
        setDataFilePath(savedPath_);
        std::error_code ignored;
        // The overload with an error code reports a failed removal there; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(directory_, ignored);
    }

    bool make(const ReplayHeader& header, std::string& error) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; otherwise the directory would be made in the root.
        const std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        std::string name = base + "/veldrox-replay-XXXXXX";
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer,
        // and `name` is the real path afterwards.
        if (::mkdtemp(name.data()) == nullptr) {
            error = "cannot make a scratch directory in " + base + ": " + std::strerror(errno);
            return false;
        }
        directory_ = name;
        const std::string file = directory_ + "/" + kDataFileName;
        // Stays true for a file stored as missing: nothing is made then, and the program finds no
        // file, as it did when recorded.
        bool made = true;
        // Whatever was no regular file is stood in for by a directory of that name, since its
        // contents were never stored.
        if (header.dataFileKind == StoredFileKind::Regular)
            made = writeNewFile(file, header.dataFileBytes);
        else if (header.dataFileKind == StoredFileKind::Other)
            made = ::mkdir(file.c_str(), 0700) == 0;
        if (!made) {
            error = "cannot write the replay's data file into " + directory_;
            return false;
        }
        savedPath_ = dataFilePath();
        setDataFilePath(file);
        return true;
    }

  private:
    std::string directory_;
    std::string savedPath_;
};

// Cuts a state line at its blanks and each word at its first '=': "a=1 b=2=3 x" gives (a, 1) and
// (b, 2=3). Words without '=' are dropped, and so are the empty ones between two blanks.
std::vector<std::pair<std::string, std::string>> splitState(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> values;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t blank = line.find(' ', at);
        // The last word has no blank after it; taking the line's end as one puts `at` past the
        // end, which stops the loop.
        if (blank == std::string::npos) blank = line.size();
        const std::string word = line.substr(at, blank - at);
        const auto eq = word.find('=');
        if (eq != std::string::npos) values.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        at = blank + 1;
    }
    return values;
}

}  // namespace

// ---------------------------------------------------------------------------
// Recording

std::unique_ptr<Recording> Recording::create(const std::string& path, std::string& error) {
    auto recording = std::make_unique<Recording>();
    // Never into the data file the game is about to read, which the replay would empty.
    recording->sink_ = std::make_unique<ReplayFileSink>(path, dataFilePath());
    if (!recording->sink_->valid()) {
        error = recording->sink_->error();
        return nullptr;
    }
    // The writer is given the sink, and record gives the writer to the host. The members are
    // declared in that order, so they are destroyed the other way round, each before the one it
    // was given.
    recording->writer_ = std::make_unique<ReplayWriter>(*recording->sink_);
    return recording;
}

Recording::~Recording() {
    // Only record installs the tap, so a Recording that never started leaves it alone. The tap
    // points at *host_, so it is cleared here, before the members are destroyed.
    if (host_) setInputTap(nullptr);
}

// The header goes out before the RecordingHost exists, so it precedes whatever that host writes.
// Call this before the program runs, while the data file is still the one the run starts from. The
// host returned belongs to this Recording, which must outlive the run.
Host& Recording::record(Host& host) {
    ReplayHeader header;
    header.programVersion = std::string(programVersion());
    header.startTimeOfDay = host.startTimeOfDay();
    storeDataFile(header);
    writer_->header(header);
    host_ = std::make_unique<RecordingHost>(host, *writer_);
    setInputTap(host_.get());
    return *host_;
}

// Needs an earlier record, as host_ is used unchecked. The state line is taken at the moment of
// the call, so nothing may reset the World between the program's end and this.
void Recording::finish() {
    host_->finish(stateLine());
}

// ---------------------------------------------------------------------------
// Replay

int exitStatus(ReplayOutcome outcome) {
    switch (outcome) {
        case ReplayOutcome::Matched:
        case ReplayOutcome::Stopped:
            return 0;
        case ReplayOutcome::Mismatched:
            return 1;
        case ReplayOutcome::BadFile:
            return kBadReplayStatus;
        case ReplayOutcome::CutOff:
            return 3;
        case ReplayOutcome::Left:
            return 4;
    }
    // Reached only by a value that is none of the enumerators; each of those returns above.
    return kBadReplayStatus;
}

// One pass over the records without running the program, to learn the frame count, the length and
// the end state that the accessors give.
std::unique_ptr<Replay> Replay::open(const std::string& path, std::string& error) {
    ReplayFileSource source(path);
    if (!source.valid()) {
        error = source.error();
        return nullptr;
    }
    auto replay = std::make_unique<Replay>();
    replay->path_ = path;
    auto reader = std::make_unique<ReplayReader>(source);
    // A header that cannot be read refuses the file; only the records after it may be cut short.
    if (!reader->readHeader(replay->header_, error)) return nullptr;
    ReplayRecord record;
    double frameClock = 0;  // the last reading in the frame being read
    while (true) {
        const auto next = reader->next(record, error);
        // A fault refuses the file unless it comes from a cut inside a frame. That one falls
        // through to the next line and ends the loop like a normal end.
        if (next == ReplayReader::Next::Fault && !reader->cutInsideAFrame()) return nullptr;
        if (next != ReplayReader::Next::Record) break;
        // A reading counts only once its frame is whole. With readings 1.0, frame end, 1.5 and
        // then a cut, the length stays 1.0.
        if (record.kind == ReplayRecord::Kind::Clock) frameClock = record.clock;
        if (record.kind == ReplayRecord::Kind::FrameEnd) replay->length_ = frameClock;
        if (record.kind == ReplayRecord::Kind::End) replay->endState_ = record.stateLine;
    }
    // A file cut anywhere plays to its last whole frame.
    error.clear();
    replay->frames_ = reader->frames();
    // Cut between frames or inside one, the file is treated alike from here on; play then stops
    // after frames_.
    replay->cutOff_ = reader->cutOff() || reader->cutInsideAFrame();
    return replay;
}

Replay::~Replay() = default;

std::string Replay::versionNote() const {
    if (header_.programVersion == programVersion()) return "";
    return "recorded by VELDROX " + header_.programVersion + "; this is VELDROX " +
           std::string(programVersion()) + ", which may play it otherwise";
}

ReplayResult Replay::play(const ReplayHost::Options& options) {
    // The early returns below keep the default outcome, BadFile, and only fill in the message.
    ReplayResult result;
    ReplayFileSource source(path_);
    auto reader = std::make_unique<ReplayReader>(source);
    ReplayHeader header;
    if (!source.valid()) {
        result.message = source.error();
        return result;
    }
    if (!reader->readHeader(header, result.message)) return result;
    // Stops the reader after the whole frames that open counted, so that playing never runs into
    // the torn one.
    if (cutOff_) reader->endAfterFrame(frames_);
    // Lives until play returns, so the program's data file stays in the scratch directory for the
    // whole run.
    ScratchDataDirectory scratch;
    if (!scratch.make(header, result.message)) return result;

    ReplayHost host(*reader, header, options);
    setInputTap(&host);
    // A recording of format 1 holds every reading the program made of its host, so the
    // machine reads it at every read again; format 2 holds one a frame.
    const HostReading reading = hostReading();
    // The setting is program-wide; the former one, kept in `reading`, is put back after the run.
    setHostReading(header.formatVersion == 1 ? HostReading::AtEveryRead
                                             : HostReading::OncePerFrame);
    try {
        // Has to follow scratch.make: the reset carries the data file's path over into the fresh
        // World, and that must already be the scratch one.
        resetProgram(host);
        runProgram();
    } catch (const WindowClosed&) {
        // Left before the program had begun: the program never got under way.
    }
    // Read before anything else touches the World, which still stands as the run left it.
    result.finalState = stateLine();
    result.recordedState = host.takeStoredEnd();
    setHostReading(reading);
    // `host` is a local, so the tap must not point at it once play returns.
    setInputTap(nullptr);

    result.message = host.message();
    switch (host.ending()) {
        case ReplayHost::Ending::Finished:
            // The whole lines are compared, so the same values in another order are a mismatch
            // too.
            if (result.recordedState == result.finalState) {
                result.outcome = ReplayOutcome::Matched;
            } else {
                result.outcome = ReplayOutcome::Mismatched;
                result.message = "the replay ends in another state than its recording: " +
                                 stateDifference(result.finalState, *result.recordedState);
            }
            break;
        case ReplayHost::Ending::Stopped:
        case ReplayHost::Ending::Held:
            result.outcome = ReplayOutcome::Stopped;
            break;
        case ReplayHost::Ending::CutOff:
            result.outcome = ReplayOutcome::CutOff;
            break;
        case ReplayHost::Ending::Left:
            result.outcome = ReplayOutcome::Left;
            break;
        // A host that still reports Playing after the program has returned counts as a bad file,
        // the same as a damaged one.
        case ReplayHost::Ending::Playing:
        case ReplayHost::Ending::Damaged:
            result.outcome = ReplayOutcome::BadFile;
            break;
    }
    return result;
}

namespace {

std::string describeDataFile(const ReplayHeader& header) {
    switch (header.dataFileKind) {
        case StoredFileKind::Missing:
            return "none (a fresh start)";
        case StoredFileKind::Regular:
            return "a file of " + std::to_string(header.dataFileBytes.size()) + " bytes";
        case StoredFileKind::Other:
            return "something that is no file (a directory, a FIFO ...)";
    }
    return "?";
}

// "1:02:03 (3723.000 s of the recorded clock)" or "2:03 (...)", of whole seconds. The
// reading is the file's, any finite number: beyond a year it is given in seconds only.
std::string lengthText(double seconds) {
    constexpr double kYear = 365.0 * 86400;
    std::array<char, 64> text{};
    // Written as a negation so that NaN lands here too, as every comparison with it is false. The
    // bound also keeps the cast below within range.
    if (!(seconds >= 0 && seconds < kYear)) {
        std::snprintf(text.data(), text.size(), "%g s of the recorded clock", seconds);
        return text.data();
    }
    // Fractions are cut, not rounded: 59.9 shows as 0:59, with 59.900 in the brackets.
    const long long whole = static_cast<long long>(seconds);
    // 3723 s gives 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3, so 1:02:03. Below an hour the
    // hours are left out: 123 s is 2:03.
    if (whole >= 3600)
        std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld (%.3f s of the recorded clock)",
                      whole / 3600, whole / 60 % 60, whole % 60, seconds);
    else
        std::snprintf(text.data(), text.size(), "%lld:%02lld (%.3f s of the recorded clock)",
                      whole / 60, whole % 60, seconds);
    return text.data();
}

// The file's last change in local time: a recording's frames are written as it goes,
// so that is when the game was played (up to its end).
std::string fileDate(const std::string& path) {
    struct stat st {};
    std::tm local{};
    // The `::` and the `struct` above keep the function and the type of the same name apart. A
    // time that cannot be converted is "unknown" like a file that cannot be examined.
    if (::stat(path.c_str(), &st) != 0 || ::localtime_r(&st.st_mtime, &local) == nullptr)
        return "unknown";
    std::array<char, 64> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    return text.data();
}

}  // namespace

int printReplayInfo(const std::string& path, std::FILE* out, std::FILE* err, const char* program) {
    std::string error;
    // Reads every record, not just the header, so a file damaged further on gets the error line
    // and no partial report.
    const auto replay = Replay::open(path, error);
    if (!replay) {
        std::fprintf(err, "%s: %s: %s\n", program, path.c_str(), error.c_str());
        return kBadReplayStatus;
    }
    const ReplayHeader& header = replay->header();
    std::fprintf(out, "replay: %s\n", path.c_str());
    std::fprintf(out, "made by: VELDROX %s (replay format %llu)\n", header.programVersion.c_str(),
                 static_cast<unsigned long long>(header.formatVersion));
    // Seconds since midnight: 45296 is printed as 12:34:56.
    const auto startedAt = static_cast<long long>(header.startTimeOfDay);
    std::fprintf(out,
                 "date: %s (the file's last change); the game started at %02lld:%02lld:%02lld "
                 "of its day\n",
                 fileDate(path).c_str(), startedAt / 3600, startedAt / 60 % 60, startedAt % 60);
    std::fprintf(out, "frames: %lld\n", replay->frames());
    std::fprintf(out, "length: %s\n", lengthText(replay->length()).c_str());
    std::fprintf(out, "data file at the start: %s\n", describeDataFile(header).c_str());
    if (replay->endState())
        std::fprintf(out, "final state: %s\n", replay->endState()->c_str());
    else
        std::fprintf(out, "final state: none, the recording was cut off after frame %lld\n",
                     replay->frames());
    return 0;
}

std::optional<double> parseReplaySpeed(std::string_view text) {
    if (text == "1/4" || text == "0.25") return 0.25;
    // Compares text, not numbers, so "04" and "4.0" are refused. A speed below 1 would become "0"
    // in the cast and is passed over.
    for (const double speed : ReplayHost::kSpeeds)
        if (speed >= 1 && text == std::to_string(static_cast<int>(speed))) return speed;
    return std::nullopt;
}

long long replayHoldFrameFromEnvironment() {
    const char* text = std::getenv("VELDROX_REPLAY_HOLD_AT");
    if (text == nullptr || *text == '\0') return -1;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // look like one of its own.
    errno = 0;
    const long long frame = std::strtoll(text, &end, 10);
    // The whole text must be one number: "12x" stops at the x and gives -1, as do a negative or an
    // overflowing one. 0 is accepted.
    if (errno != 0 || *end != '\0' || frame < 0) return -1;
    return frame;
}

// Goes through the recorded names first, then the names only the replay has. "score=10 lives=3"
// against "score=20" gives "score=10 (recorded 20) lives=3 (recorded none)".
std::string stateDifference(const std::string& replayed, const std::string& recorded) {
    const auto ours = splitState(replayed);
    const auto theirs = splitState(recorded);
    std::string difference;
    const auto add = [&](const std::string& text) {
        difference += (difference.empty() ? "" : " ") + text;
    };
    for (const auto& [name, value] : theirs) {
        std::string mine = "(none)";
        // No early exit, so of a name that occurs twice the last value counts.
        for (const auto& [n, v] : ours)
            if (n == name) mine = v;
        if (mine != value) add(name + "=" + mine + " (recorded " + value + ")");
    }
    for (const auto& [name, value] : ours) {
        bool known = false;
        for (const auto& entry : theirs) known = known || entry.first == name;
        if (!known) add(name + "=" + value + " (recorded none)");
    }
    // Empty when the lines hold the same pairs in another order, or differ only in words without
    // '='.
    return difference.empty() ? "the lines differ" : difference;
}

}  // namespace veldrox
