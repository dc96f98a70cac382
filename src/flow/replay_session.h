#pragma once
// Recording a run of the program into a replay file, and playing one back: the same
// for the window (veldrox --record / --replay) and the simulator (veldrox-sim).
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "machine/host.h"
#include "replay/replay_host.h"

namespace veldrox {

// The exit status for a replay file that cannot be made, or read as a replay.
inline constexpr int kBadReplayStatus = 2;

class RecordingHost;
class ReplayFileSink;
class ReplayWriter;

class Recording {
  public:
    // Made by create.
    Recording() = default;
    // Makes the replay file at `path` (emptied when it exists); nothing, with a
    // one-line `error`, when it cannot be made, is no regular file or is the data
    // file (dataFilePath()), which is then left as it was.
    static std::unique_ptr<Recording> create(const std::string& path, std::string& error);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Starts recording a run on `host` and gives the host to run the program on
    // (resetProgram). The header holds the host's time of day, the program's version
    // and the data file as it stands now at dataFilePath(); the input tap is installed.
    Host& record(Host& host);
    // At the program's normal end: the end record with the final state line.
    void finish();

  private:
    std::unique_ptr<ReplayFileSink> sink_;
    std::unique_ptr<ReplayWriter> writer_;
    std::unique_ptr<RecordingHost> host_;
};

// How a replay ended. The exit statuses of both programs follow it (exitStatus).
enum class ReplayOutcome {
    Matched,     // played to the recording's end, in the state the recording ended in
    Stopped,     // ended early on purpose: by the player, or held at a chosen frame
    Mismatched,  // played to the recording's end, in another state
    BadFile,     // not a replay this program plays
    CutOff,      // the recording has no end (cut off): played to its last frame
    Left,        // the program asked for something the recording does not hold
};
// 0 Matched or Stopped, 1 Mismatched, 2 BadFile, 3 CutOff, 4 Left.
int exitStatus(ReplayOutcome outcome);

struct ReplayResult {
    ReplayOutcome outcome = ReplayOutcome::BadFile;
    // One line on how it ended; "" when it matched.
    std::string message;
    // The state when the replay ended, and the one the recording ended with (if any).
    std::string finalState;
    std::optional<std::string> recordedState;
};

class ReplayFileSource;
class ReplayReader;

class Replay {
  public:
    // Made by open.
    Replay() = default;
    // Reads the whole file at `path` and checks every record; nothing, with a one-line
    // `error`, for a file that is not a replay this program plays. A file cut off
    // anywhere after its header (inside a record too) plays to its last whole frame.
    static std::unique_ptr<Replay> open(const std::string& path, std::string& error);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    const ReplayHeader& header() const { return header_; }
    long long frames() const { return frames_; }
    // The recording has no end record: it was cut off.
    bool cutOff() const { return cutOff_; }
    // The last reading of the recorded clock in a whole frame: how long the program ran.
    double length() const { return length_; }
    // The final state line the recording ended with; nothing when it was cut off.
    const std::optional<std::string>& endState() const { return endState_; }
    // A note when another version of the program made the recording; "" otherwise.
    std::string versionNote() const;

    // Plays the recording through a fresh start of the program, with the data file in a
    // scratch directory of its own that holds the recorded start file and is removed
    // again at the end: the player's own file is neither read nor written.
    ReplayResult play(const ReplayHost::Options& options);

  private:
    std::string path_;
    ReplayHeader header_;
    long long frames_ = 0;
    bool cutOff_ = false;
    double length_ = 0;
    std::optional<std::string> endState_;
};

// --replay-info: what the replay at `path` is, without playing it (the format and the
// program's version that made it, the file's date, its frames and length, the data
// file it starts from, its final state), on `out`; a file that is no replay gets one
// line on `err`, "PROGRAM: PATH: why". The exit status: 0, or kBadReplayStatus.
int printReplayInfo(const std::string& path, std::FILE* out, std::FILE* err, const char* program);

// A replay's --speed: "1/4" (or "0.25"), "1", "4" or "16"; nothing for anything else.
std::optional<double> parseReplaySpeed(std::string_view text);

// The frame at which a developer asked the replay to hold (VELDROX_REPLAY_HOLD_AT),
// -1 when none was asked for.
long long replayHoldFrameFromEnvironment();

// The names whose values differ between two state lines: "score=10 (recorded 20) ...".
std::string stateDifference(const std::string& replayed, const std::string& recorded);

}  // namespace veldrox
