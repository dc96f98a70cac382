// Recording a game and playing it back: the same game again to the last value, the
// player's data file untouched, and a replay that leaves its recording, is cut off or
// is stopped says so.
#include "flow/replay_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "base/end_signals.h"
#include "flow/main_flow.h"
#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/input_events.h"
#include "machine/test_switches.h"
#include "support/child_process.h"
#include "support/replay_bytes.h"
#include "support/scenario.h"
#include "support/scratch_directory.h"
#include "world/data_file.h"
#include "world/flow_state.h"

namespace veldrox {
namespace {

namespace fs = std::filesystem;

// A scenario recorded into game.vdr in its own directory.
struct Recorded {
    ScenarioRun run;
    std::string path;
    std::string bytes;
    std::string endState;  // the final state line the recording ends with
};

// The recording path is relative, so the file lands in the directory the scenario runs in, and its
// full path is put together from run.directory afterwards. The recording is then read back to
// fetch its final state line. endState stays empty when the last record is not an End, so callers
// that need it check it first.
Recorded recordScenario(const std::string& name) {
    sim::Options options;
    options.recordPath = "game.vdr";
    Recorded recorded;
    recorded.run = runScenarioFile(name, options);
    recorded.path = recorded.run.directory + "/game.vdr";
    recorded.bytes = readFileBytes(recorded.path);
    const ReadBack back = readBack(recorded.bytes);
    // The empty check comes first because back() on an empty vector is undefined.
    if (!back.records.empty() && back.records.back().kind == ReplayRecord::Kind::End)
        recorded.endState = back.records.back().stateLine;
    return recorded;
}

// The result of one replay: status stays -1 until sim::replay has returned its own value.
struct Played {
    int status = -1;
    std::string out, errors;
};

// Plays the file inside this process and catches both text streams. As the tests below show,
// status 0 is a replay that matched or was held, 1 one that ends in another state, 2 a file that
// is no replay, 3 a recording cut off and 4 a program that leaves its recording.
Played replayFile(const std::string& path) {
    std::ostringstream out, errors;
    sim::ReplayRequest request;
    request.path = path;
    Played played;
    played.status = sim::replay(request, out, errors);
    played.out = out.str();
    played.errors = errors.str();
    return played;
}

// The name is the same on each call, so a second call in one directory replaces the first file;
// play one before writing the next. The unnamed stream is destroyed at the end of its statement,
// so the bytes are flushed and closed before the path is returned.
std::string writeTemporary(const std::string& directory, const std::string& bytes) {
    const std::string path = directory + "/changed.vdr";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Replay, ARecordedGamePlaysBackToTheStateItEndedInAndRecordingChangesNothing) {
    for (const char* name : {"fire_wall.sim", "level_complete.sim", "lose_and_enter_name.sim",
                             "custom_game.sim", "focus_lost.sim"}) {
        // The scenario runs twice, once recorded and once not, and the two outputs must agree. The
        // recorded run then has to play back to its own final state line.
        const Recorded recorded = recordScenario(name);
        ASSERT_EQ(recorded.run.status, sim::Ok) << name << recorded.run.output;
        ASSERT_FALSE(recorded.endState.empty()) << name;
        // The script's own reports are the same as in a run that is not recorded.
        EXPECT_EQ(recorded.run.output, runScenarioFile(name).output) << name;
        const Played played = replayFile(recorded.path);
        EXPECT_EQ(played.status, 0) << name << played.errors;
        EXPECT_EQ(played.out, recorded.endState + "\n") << name;
        EXPECT_EQ(played.errors, "") << name;
        // Keeps the comparison from passing on a game that ended after a few frames.
        EXPECT_GT(std::stoll(stateValue(recorded.endState, "frame")), 200) << name;
    }
}

// Records of a recording changed so that the program can no longer follow them, or
// ends elsewhere.
TEST(Replay, AReplayThatLeavesItsRecordingSaysWhereAndHowAndEndsWithItsStatus) {
    // One recording serves all the cases: its records are changed in memory, written out under the
    // same header and played.
    const Recorded recorded = recordScenario("fire_wall.sim");
    ASSERT_FALSE(recorded.endState.empty());
    const ReadBack back = readBack(recorded.bytes);
    using Kind = ReplayRecord::Kind;
    struct Case {
        const char* what;
        std::function<void(std::vector<ReplayRecord>&)> change;
        // A set, because the last change may be noticed on the way (4) or only at the end (1).
        std::set<int> statuses;
        // Looked for in the error text. An empty string is found in any text, so it asks for no
        // particular wording.
        std::string said;
    };
    // Index of the n-th record of a kind, counted from 0; n goes down only on records of that
    // kind, as && stops before it on others. So nth(r, Kind::FrameEnd, 99) is the end of frame
    // 100, and a resize to one past it keeps exactly 100 frames. With too few records it returns
    // size(), which the callers use unchecked, so the recorded game must be long enough.
    const auto nth = [](std::vector<ReplayRecord>& records, Kind kind, int n) {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].kind == kind && n-- == 0) return i;
        return records.size();
    };
    const Case cases[] = {
        {"the first frame's end left out",
         [&](auto& r) { r.erase(r.begin() + static_cast<long>(nth(r, Kind::FrameEnd, 0))); },
         {4},
         "leaves the recording in frame 1: the program takes in a frame's input where the "
         "recording holds a clock reading"},
        {"a reading of the clock turned into a note count",
         [&](auto& r) {
             // The 201st clock reading. Only its kind changes, so the order of records stays as it
             // was and the mismatch shows when the program next asks for that reading.
             ReplayRecord& c = r[nth(r, Kind::Clock, 200)];
             c.kind = Kind::Notes;
         },
         {4},
         "the program reads the clock where the recording holds a count of queued notes"},
        {"nothing but a frame's end",
         [&](auto& r) { r = {ReplayRecord{}}; },
         {4},
         "leaves the recording in frame 0: the program reads the clock where the recording "
         "holds the end of a frame's input"},
        {"another final state",
         [&](auto& r) {
             // Only the stored line changes, so the game plays to its end and differs there. The
             // blanks around the field keep the match to the whole value, and both texts are 10
             // characters long. If the game no longer scored 30, find would give npos and replace
             // would throw.
             std::string& line = r.back().stateLine;
             line.replace(line.find(" score=30 "), 10, " score=40 ");
         },
         {1},
         "ends in another state than its recording: score=30 (recorded 40)"},
        {"cut off after frame 100",
         [&](auto& r) { r.resize(nth(r, Kind::FrameEnd, 99) + 1); },
         {3},
         "the recording stops after frame 100 (it was cut off)"},
        // The game goes another way: it ends elsewhere, or leaves the recording on the way.
        {"the gun moved elsewhere before the shot",
         [&](auto& r) {
             // The first mouse move stays as recorded and each later one goes to 300. The count
             // stands last in the condition so that other inputs do not raise it.
             int moves = 0;
             for (auto& record : r)
                 if (record.kind == Kind::Input &&
                     record.input.kind == InputEvent::Kind::MouseMoved && ++moves > 1)
                     record.input.value = 300;
         },
         {1, 4},
         ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one change does not carry over into the next.
        std::vector<ReplayRecord> records = back.records;
        c.change(records);
        const std::string path =
            writeTemporary(recorded.run.directory, writeReplay(back.header, records));
        const Played played = replayFile(path);
        EXPECT_TRUE(c.statuses.contains(played.status)) << c.what << ": " << played.errors;
        EXPECT_NE(played.errors.find(c.said), std::string::npos) << c.what << ": " << played.errors;
        // Whatever went wrong, it is told in exactly one line, and the state the replay got to is
        // still printed once on the standard output.
        EXPECT_EQ(std::count(played.errors.begin(), played.errors.end(), '\n'), 1) << c.what;
        EXPECT_EQ(outputLines(played.out, "state ").size(), 1u) << c.what;
    }
}

// The frame loop reading the clock and the keys once more each pass changes nothing a
// player sees: every recorded game of format 2 still ends in its stored state. A game of
// format 1, which journals each of those readings, leaves its recording at the first
// extra one, so the change is a real one.
TEST(Replay, RecordedGamesSurviveAFrameLoopThatReadsTheHostOnceMore) {
    // Turns the switch on for one scope. The switch is global, so the destructor has to clear it
    // however the scope is left, or the tests after this one would run with the extra reads.
    // Copying is ruled out because a copy's destructor would clear it too early.
    struct ExtraReads {
        ExtraReads() { testSwitches.extraReadsInFrameLoop = true; }
        ~ExtraReads() { testSwitches.extraReadsInFrameLoop = false; }
        ExtraReads(const ExtraReads&) = delete;
        ExtraReads& operator=(const ExtraReads&) = delete;
    };
    std::set<std::uint64_t> formats;
    for (const auto& entry : fs::directory_iterator(VELDROX_REPLAY_DIR)) {
        if (entry.path().extension() != ".vdr") continue;
        const std::string path = entry.path().string();
        std::string error;
        // Opened here only for its format and its stored final state; replayFile opens the file
        // again to play it.
        const auto replay = Replay::open(path, error);
        ASSERT_TRUE(replay) << path << ": " << error;
        const std::uint64_t format = replay->header().formatVersion;
        formats.insert(format);
        // Lives to the end of this pass of the loop, so it covers the replay below and is off
        // again before the next file.
        const ExtraReads extra;
        const Played played = replayFile(path);
        if (format >= 2) {
            EXPECT_EQ(played.status, 0) << path << ": " << played.errors;
            // The optional end state is read without a check, so a kept recording of format 2 or
            // later must be complete.
            EXPECT_EQ(played.out, *replay->endState() + "\n") << path;
        } else {
            EXPECT_EQ(played.status, 4) << path << ": " << played.errors;
            EXPECT_NE(played.errors.find("the program reads the clock where the recording holds"),
                      std::string::npos)
                << path << ": " << played.errors;
        }
    }
    // One recording of each format this program plays is kept.
    EXPECT_EQ(formats, (std::set<std::uint64_t>{1, kReplayFormatVersion}));
}

TEST(Replay, ACutOffReplayEndsAtItsLastWholeFrame) {
    const Recorded recorded = recordScenario("level_complete.sim");
    const ReadBack back = readBack(recorded.bytes);
    // Cut between records, right after a frame's end, so the file itself is well formed and lacks
    // only its later frames and its end record.
    const std::vector<ReplayRecord> records = firstFrames(back.records, 321);
    const Played played =
        replayFile(writeTemporary(recorded.run.directory, writeReplay(back.header, records)));
    EXPECT_EQ(played.status, 3) << played.errors;
    EXPECT_EQ(stateValue(played.out, "frame"), "321");
}

// Cut at every byte of frame 322 (frame 321 is the last whole one) and inside the end
// record (the last frame is).
TEST(Replay, AFileCutAnywherePlaysToItsLastWholeFrame) {
    const Recorded recorded = recordScenario("level_complete.sim");
    const ReadBack back = readBack(recorded.bytes);
    StringSink sink;
    // The records are written again one at a time to learn at which byte each frame ends, which
    // the records alone do not tell.
    ReplayWriter writer(sink);
    writer.header(back.header);
    std::vector<std::size_t> frameEnds;  // sink.bytes' size after each frame
    for (const ReplayRecord& record : back.records) {
        writer.write(record);
        if (record.kind == ReplayRecord::Kind::FrameEnd) frameEnds.push_back(sink.bytes.size());
    }
    // The offsets gathered above hold for the recorded file only if writing it again gives the
    // very same bytes.
    ASSERT_EQ(sink.bytes, recorded.bytes);
    // The cuts below use frameEnds[320] and frameEnds[321], so at least 322 frames must be there.
    ASSERT_GT(frameEnds.size(), 330u);
    std::vector<std::pair<std::size_t, std::string>> cuts;  // where, and the last whole frame
    // frameEnds[320] is the size with 321 whole frames, frameEnds[321] the size with 322. Both
    // ends are left out: a cut at the first takes nothing from frame 322, and a cut at the second
    // leaves it whole.
    for (std::size_t at = frameEnds[320] + 1; at < frameEnds[321]; ++at)
        cuts.emplace_back(at, "321");
    const std::size_t endStart = frameEnds.back();  // the end record's first byte
    // One byte into the end record, about its middle, and one byte short of its end. All the
    // frames are whole in these three, yet without a complete end record the file still counts as
    // cut off.
    for (const std::size_t at :
         {endStart + 1, (endStart + sink.bytes.size()) / 2, sink.bytes.size() - 1})
        cuts.emplace_back(at, std::to_string(frameEnds.size()));
    for (const auto& [at, lastWhole] : cuts) {
        const Played played =
            replayFile(writeTemporary(recorded.run.directory, sink.bytes.substr(0, at)));
        EXPECT_EQ(played.status, 3) << at << ": " << played.errors;
        EXPECT_EQ(stateValue(played.out, "frame"), lastWhole) << at;
        EXPECT_NE(played.errors.find("stops after frame " + lastWhole + " (it was cut off)"),
                  std::string::npos)
            << at << ": " << played.errors;
        EXPECT_EQ(std::count(played.errors.begin(), played.errors.end(), '\n'), 1) << at;
    }
}

TEST(Replay, ARecordingKilledInTheMiddleOfAGameHoldsEveryFrameUpToTheLast) {
    // Run only for the directory it leaves behind, where the child makes its recording.
    const auto run = runScenarioLines({"# nothing but a long wait"});
    const std::string path = run.directory + "/killed.vdr";
    // The game runs in a child because it is going to be killed; the change of working directory
    // in there does not touch this process either.
    const int pid = startChild([&] {
        sim::Options options;
        options.recordPath = path;
        // About 10^12 frames, so that the frame limit does not end the run before the kill does.
        options.maxFrames = 1LL << 40;
        std::ostringstream out;
        fs::current_path(run.directory);
        // Frames as long as the simulator will go.
        sim::run(options, {"wait 1000000000000"}, out);
    });
    // The file is polled every 5 ms until it holds 50000 bytes. After ten seconds the loop gives
    // up and the child is killed all the same, so a recording that does not grow fails the checks
    // below and does not hang the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline &&
           (!fs::exists(path) || fs::file_size(path) < 50000))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // SIGKILL cannot be caught, so the child had no chance to flush or finish anything: what plays
    // here is what had reached the file by then. The wait for the child comes first, so nothing is
    // writing the file any more.
    const Played played = replayFile(path);
    EXPECT_EQ(played.status, 3) << played.errors;
    EXPECT_NE(played.errors.find("it was cut off"), std::string::npos) << played.errors;
    EXPECT_GT(std::stoll(stateValue(played.out, "frame")), 1000) << played.out;
}

// The player's directory and a scratch TMPDIR, each of its own; the player's data
// file in it holds a table the recording never saw.
class ReplayDataFile : public ::testing::Test {
  protected:
    // The old TMPDIR is copied into a string because a later setenv may make the pointer from
    // getenv invalid. The optional keeps a variable that was not set apart from one set to
    // nothing.
    void SetUp() override {
        fs::create_directories(root() / "player");
        fs::create_directories(root() / "tmp");
        const char* tmp = std::getenv("TMPDIR");
        keptTmp_ = tmp ? std::optional<std::string>(tmp) : std::nullopt;
    }
    // The environment and the data file path belong to the whole process, so both are put back for
    // the tests that follow.
    void TearDown() override {
        if (keptTmp_)
            ::setenv("TMPDIR", keptTmp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        setDataFilePath(kDataFileName);
    }
    const fs::path& root() const { return scratch_.path(); }
    // Ten rows with scores from 900 down to 891, all under one name, so the name in the top row
    // tells which file was loaded. Lines end in CR LF, which is why the files are opened in binary
    // mode.
    static std::string table(const std::string& name) {
        std::string lines;
        for (int i = 0; i < 10; ++i) lines += std::to_string(900 - i) + " 2 " + name + "\r\n";
        return lines + " 1 \r\nR\r\nT\r\nM\r\n";
    }
    // A set, since a directory is listed in no fixed order and the results are compared with each
    // other.
    static std::set<std::string> namesIn(const fs::path& directory) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    ScratchDirectory scratch_{"veldrox-replay-data"};
    std::optional<std::string> keptTmp_;
};

TEST_F(ReplayDataFile, TheReplayStartsFromTheRecordedFileAndLeavesThePlayersAlone) {
    struct Case {
        const char* start;
        std::function<void(const fs::path&)> make;  // the data file the recording starts with
        // Empty when there is no table to load; then the test asks only that the player's name did
        // not get in.
        std::string firstName;                      // its top name as the replay loads it
    };
    const Case cases[] = {
        {"a played table",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << table("Recorded"); },
         "Recorded"},
        {"no file", [](const fs::path&) {}, ""},
        {"a directory in its place", [](const fs::path& f) { fs::create_directory(f); }, ""},
    };
    for (const Case& c : cases) {
        // The recording: a game played and left through the menu, which saves the file.
        const fs::path recordingDirectory = root() / "recording";
        fs::create_directories(recordingDirectory);
        fs::current_path(recordingDirectory);
        // Made before the game starts, because the replay must begin from the file as it was then
        // and not as the game saved it on leaving.
        c.make(recordingDirectory / kDataFileName);
        sim::Options options;
        options.recordPath = "game.vdr";
        std::ifstream script(std::string(VELDROX_SCENARIO_DIR) + "/menu_pause_quit.sim");
        std::vector<std::string> lines;
        for (std::string line; std::getline(script, line);) lines.push_back(line);
        std::ostringstream out;
        ASSERT_EQ(sim::run(options, lines, out), sim::Ok) << c.start << out.str();

        // The player's own file, a day old.
        const fs::path player = root() / "player";
        const fs::path own = player / kDataFileName;
        std::ofstream(own, std::ios::binary) << table("Player");
        // Access and modification time both go back 86400 seconds. Writing even the same bytes
        // again would move the modification time to now, so the comparison below catches a rewrite
        // that the contents would not show.
        const timespec dayOld[2] = {{std::time(nullptr) - 86400, 0},
                                    {std::time(nullptr) - 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, own.c_str(), dayOld, 0), 0);
        const auto before = fs::last_write_time(own);
        const auto namesBefore = namesIn(player);
        // From here on the plain data file name means the player's file, so a replay that used the
        // ordinary path would load or overwrite that one.
        fs::current_path(player);
        setDataFilePath(kDataFileName);
        ::setenv("TMPDIR", (root() / "tmp").c_str(), 1);

        // TMPDIR now points to an empty directory of this test, so whatever the replay fails to
        // clear away there is seen below.
        const Played played = replayFile((recordingDirectory / "game.vdr").string());
        EXPECT_EQ(played.status, 0) << c.start << ": " << played.errors;
        if (!c.firstName.empty()) {
            // The global table still holds what the replayed game left in it, which shows what it
            // loaded.
            EXPECT_EQ(highScores[0].name, c.firstName) << c.start;
        } else {
            EXPECT_NE(highScores[0].name, "Player") << c.start;
        }
        // Three separate checks: the same bytes, the same modification time, and no file added
        // beside it or taken away.
        EXPECT_EQ(readFileBytes(own.string()), table("Player")) << c.start;
        EXPECT_EQ(fs::last_write_time(own), before) << c.start;
        EXPECT_EQ(namesIn(player), namesBefore) << c.start;
        EXPECT_TRUE(namesIn(root() / "tmp").empty()) << c.start << ": the scratch directory stays";
        // The replay has to put the path back as well, or the program would go on using another
        // data file after it.
        EXPECT_EQ(dataFilePath(), kDataFileName) << c.start;
        fs::current_path(root());
        // Without this the next case would find the data file saved by this one, and "no file"
        // would not start without a file.
        fs::remove_all(recordingDirectory);
    }
}

// A replay shown and heard: through an output host, here a headless one.
class ReplayOutput : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may use replay_
    // without checking it.
    void SetUp() override {
        recorded_ = recordScenario("fire_wall.sim");
        ASSERT_FALSE(recorded_.endState.empty());
        std::string error;
        replay_ = Replay::open(recorded_.path, error);
        ASSERT_TRUE(replay_) << error;
    }
    Recorded recorded_;
    // Some tests play this one object several times over; each play starts again from the first
    // frame.
    std::unique_ptr<Replay> replay_;
    HeadlessHost output_{1000.0};
};

TEST_F(ReplayOutput, ThePicturesAndNotesGoOutAtTheRecordedSpeedAndThePlayersInputIsKeptOut) {
    long long frames = 0;
    output_.onFrame = [&] {
        ++frames;
        // The player plays along: none of it reaches the game.
        hostMouseMoved(static_cast<int>(frames * 7 % 640), 100);
        // Down for two frames in every 20, when frames % 20 is 0 or 1.
        hostMouseButtons(frames % 20 < 2 ? 1 : 0);
        // Any key but Esc would do here; Esc would end the replay.
        if (frames % 50 == 0) hostTypeCharacter('q');
        if (frames % 70 == 0) hostFocusLost();
    };
    ReplayHost::Options options;
    options.output = &output_;
    options.atRecordedSpeed = true;
    const ReplayResult result = replay_->play(options);
    EXPECT_EQ(result.outcome, ReplayOutcome::Matched) << result.message;
    EXPECT_EQ(result.finalState, recorded_.endState);
    const long long recordedFrames = std::stoll(stateValue(recorded_.endState, "frame"));
    // One picture goes out for each recorded frame, none left out and none shown twice.
    EXPECT_EQ(output_.presentCount(), recordedFrames);
    EXPECT_GT(output_.notesLogged(), 5);
    // The output waited for each recorded frame on its own clock.
    EXPECT_NEAR(output_.elapsed(), recordedFrames / 60.0, 0.1);
}

TEST_F(ReplayOutput, EscOrClosingTheWindowStopsItAndAHeadlessReplayNeverWaits) {
    struct Case {
        const char* what;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"Esc typed", [] { hostTypeCharacter(27); }},
        {"Esc's key byte", [] { hostKeyboardByte(scan::Escape); }},
        {"the window closed", [] { hostWindowClosed(); }},
    };
    for (const Case& c : cases) {
        // A new host for each case, so its clock and its frame count start from zero.
        HeadlessHost output(1000.0);
        long long frames = 0;
        output.onFrame = [&] {
            if (++frames == 120) c.stop();
        };
        ReplayHost::Options options;
        options.output = &output;
        const ReplayResult result = replay_->play(options);
        EXPECT_EQ(result.outcome, ReplayOutcome::Stopped) << c.what;
        // The request comes in while frame 120 is being pumped, and the replay ends in that same
        // frame.
        EXPECT_EQ(result.message, "the replay was stopped in frame 120") << c.what;
        EXPECT_EQ(stateValue(result.finalState, "frame"), "120") << c.what;
        // atRecordedSpeed is not set, so 120 frames pass without moving the clock at all.
        EXPECT_EQ(output.elapsed(), 0) << c.what;
        // Stopping a replay is no failure to the shell.
        EXPECT_EQ(exitStatus(result.outcome), 0);
    }
}

// A host that stands still for a minute in the wait after frame 100, as a window does
// when its computer sleeps.
class StallingHost final : public HeadlessHost {
  public:
    void sleepUntil(double t) override {
        // The flag makes the stall happen once: any further wait while the count is still 100
        // would otherwise add another minute.
        if (frameCount() == 100 && !stalled_) {
            stalled_ = true;
            t += 60;
        }
        HeadlessHost::sleepUntil(t);
    }

  private:
    bool stalled_ = false;
};

// The player watching presses Esc two seconds into the recording's minute-long gap.
TEST_F(ReplayOutput, EscInALongGapOfTheRecordedClockEndsItAtOnce) {
    const std::string path = recorded_.run.directory + "/gap.vdr";
    // The game below runs in this process and would use the data file in the current directory, so
    // it is pointed at the one beside the recording until the game is over.
    setDataFilePath(recorded_.run.directory + "/" + kDataFileName);
    {
        std::string error;
        const auto recording = Recording::create(path, error);
        ASSERT_TRUE(recording) << error;
        StallingHost host;
        host.onFrame = [] {
            if (frameCount() == 200) hostWindowClosed();
        };
        // The order matters: the program is reset onto what record() makes of the host, so that
        // its readings are recorded, then it runs until the window closes at frame 200, and only
        // then is the recording finished. The block ends before the file is opened for replay.
        resetProgram(recording->record(host));
        runProgram();
        recording->finish();
        // 200 frames alone take about 3.3 s, so more than 60 s shows that the stall really
        // happened.
        ASSERT_GT(host.elapsed(), 60);
    }
    setDataFilePath(kDataFileName);
    std::string error;
    const auto gapped = Replay::open(path, error);
    ASSERT_TRUE(gapped) << error;
    // The output's clock at the first pump from frame 100 on; -1 until then.
    double gapSeen = -1;
    output_.onFrame = [&] {
        if (frameCount() < 100) return;
        if (gapSeen < 0) gapSeen = output_.elapsed();
        // Typed again at each later pump. This works only if the replay goes on pumping input
        // during the gap.
        if (output_.elapsed() > gapSeen + 2) hostTypeCharacter(27);
    };
    ReplayHost::Options options;
    options.output = &output_;
    options.atRecordedSpeed = true;
    const ReplayResult result = gapped->play(options);
    EXPECT_EQ(result.outcome, ReplayOutcome::Stopped) << result.message;
    // Two frame times of leeway. A replay that slept through the gap in one go would see the key
    // only about a minute after gapSeen.
    EXPECT_LT(output_.elapsed(), gapSeen + 2 + 2 * kFrameSeconds);
    EXPECT_LE(std::stoll(stateValue(result.finalState, "frame")), 102);
}

// Held at a frame, the window's replay ends on a request to terminate as on Esc.
TEST_F(ReplayOutput, AReplayHeldAtAFrameEndsOnAnEndSignal) {
    // In a child with a limit of 20 seconds: signal handlers are set there and not in the test
    // process, and a replay that ignored the signal would otherwise hold forever.
    const ChildEnd end = runInChild(
        [&] {
            catchEndSignals();
            long long held = 0;
            output_.onFrame = [&] {
                // The thirtieth pump with the count at 77. A replay that merely passed through the
                // frame would not get that far, so the signal reaches one that is held.
                if (frameCount() == 77 && ++held == 30) std::raise(SIGTERM);
            };
            ReplayHost::Options options;
            options.output = &output_;
            options.atRecordedSpeed = true;
            options.playerWatches = true;
            options.holdAtFrame = 77;
            const ReplayResult result = replay_->play(options);
            // The child hands back only its exit status and its output, so the message travels by
            // way of stderr.
            std::fputs((result.message + "\n").c_str(), stderr);
            return result.outcome == ReplayOutcome::Stopped ? 0 : 1;
        },
        20);
    ASSERT_TRUE(end.ended) << "the held replay ignores SIGTERM";
    EXPECT_EQ(end.exitStatus, 0) << end.errors;
    EXPECT_NE(end.errors.find("the replay held at frame 77"), std::string::npos) << end.errors;
}

TEST_F(ReplayOutput, ADeveloperCanHoldItAtAFrame) {
    ::setenv("VELDROX_REPLAY_HOLD_AT", "77", 1);
    // replayFile gives the request no clock and nobody to watch, so the hold does not wait: the
    // replay ends at frame 77 with status 0.
    const Played played = replayFile(recorded_.path);
    ::unsetenv("VELDROX_REPLAY_HOLD_AT");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(stateValue(played.out, "frame"), "77");
    EXPECT_NE(played.errors.find("the replay held at frame 77"), std::string::npos);
}

TEST_F(ReplayOutput, ItPlaysAtEachSpeedOnTheOutputsClockAndIsHeardAtItsOwn) {
    const double recordedSeconds = std::stod(stateValue(recorded_.endState, "frame")) / 60.0;
    for (const double speed : ReplayHost::kSpeeds) {
        HeadlessHost output(1000.0);
        ReplayHost::Options options;
        options.output = &output;
        options.atRecordedSpeed = true;
        options.speed = speed;
        const ReplayResult result = replay_->play(options);
        EXPECT_EQ(result.outcome, ReplayOutcome::Matched) << speed << ": " << result.message;
        // A recording of 300 frames, 5 s long, takes 1.25 s at 4x and 20 s at 1/4x.
        EXPECT_NEAR(output.elapsed(), recordedSeconds / speed, 0.1) << speed;
        // Notes go out only at 1x; at the other speeds the replay is silent.
        EXPECT_EQ(output.notesLogged() > 0, speed == 1) << speed;
    }
    // The simulator's --speed waits on the clock it is given the same way.
    HeadlessHost clock(1000.0);
    sim::ReplayRequest request;
    request.path = recorded_.path;
    request.speed = 4;
    request.clock = &clock;
    std::ostringstream out, errors;
    EXPECT_EQ(sim::replay(request, out, errors), 0) << errors.str();
    EXPECT_EQ(out.str(), recorded_.endState + "\n");
    EXPECT_NEAR(clock.elapsed(), recordedSeconds / 4, 0.1);
    // Held at a frame with nobody to end it, it ends there.
    ::setenv("VELDROX_REPLAY_HOLD_AT", "77", 1);
    std::ostringstream heldOut, heldErrors;
    // The same request as before, clock and all; only the environment variable makes it end early.
    EXPECT_EQ(sim::replay(request, heldOut, heldErrors), 0) << heldErrors.str();
    ::unsetenv("VELDROX_REPLAY_HOLD_AT");
    EXPECT_EQ(stateValue(heldOut.str(), "frame"), "77");
}

// The player watching: Space at frame 50, a second's look, three steps, a second more,
// 16x from frame 60 on (key 4), Space to go on.
TEST_F(ReplayOutput, ThePlayerPausesStepsFramesAndChangesTheSpeedWithTheKeysTheTitleNames) {
    struct Seen {
        double at;
        long long frame;
    };
    std::vector<Seen> seen;  // the output's clock and the frame at each of its pumps
    std::vector<std::string> titles;
    // Keeps a copy of each title shown, in order, so that the test can check them after the
    // replay. The vector is declared before the host and so outlives it.
    class TitledHost final : public HeadlessHost {
      public:
        explicit TitledHost(std::vector<std::string>& titles)
            : HeadlessHost(1000.0), titles_(titles) {}
        void showTitle(const char* title) override { titles_.emplace_back(title); }

      private:
        std::vector<std::string>& titles_;
    } output(titles);
    // Counts the pumps after the fiftieth that fall in frames 50 to 53, so it starts at 1 on the
    // second pump of frame 50.
    int pumpsPaused = 0;
    output.onFrame = [&] {
        seen.push_back({output.elapsed(), frameCount()});
        // Up to here there is one pump a frame, so the fiftieth pump is the first of frame 50.
        // Without the second condition Space would be typed again at each pump of the held frame
        // and would switch the pause on and off.
        if (frameCount() == 50 && seen.size() == 50) hostTypeCharacter(' ');
        if (frameCount() < 50 || frameCount() > 53 || seen.size() <= 50) return;
        ++pumpsPaused;
        // Three pumps in a row, one step each: the key at 60 leads to frame 51, the one at 61 to
        // 52, the one at 62 to 53.
        if (pumpsPaused == 60 || pumpsPaused == 61 || pumpsPaused == 62) hostTypeCharacter('.');
        // The speed is chosen while still paused and Space follows it, so the first frame after
        // the pause already runs at 16x.
        if (pumpsPaused == 120) {
            hostTypeCharacter('4');
            hostTypeCharacter(' ');
        }
    };
    ReplayHost::Options options;
    options.output = &output;
    options.atRecordedSpeed = true;
    options.playerWatches = true;
    const ReplayResult result = replay_->play(options);
    EXPECT_EQ(result.outcome, ReplayOutcome::Matched) << result.message;
    EXPECT_EQ(result.finalState, recorded_.endState);
    // Held at frame 50 for a second, one frame a step, frame 53 held until Space.
    const auto pumpsAt = [&](long long frame) {
        return std::count_if(seen.begin(), seen.end(),
                             [&](const Seen& s) { return s.frame == frame; });
    };
    // The pump that typed Space and pumpsPaused 1 to 60, which makes 61.
    EXPECT_EQ(pumpsAt(50), 61);
    EXPECT_EQ(pumpsAt(51), 1);
    EXPECT_EQ(pumpsAt(52), 1);
    // pumpsPaused 63 to 120: frame 53 is held from the third step until Space.
    EXPECT_EQ(pumpsAt(53), 58);
    // The rest at 16x: the whole took the paused two seconds, 53 frames and the rest / 16.
    const double frames = std::stod(stateValue(recorded_.endState, "frame"));
    // In frame times of 1/60 s: 171 for the part up to the end of the pause, then a sixteenth of
    // the frames left. With 373 frames that is 171 + 20 = 191, or about 3.18 s. The leeway of 0.05
    // s is three frame times.
    EXPECT_NEAR(output.elapsed(), (50 + 118 + 3 + (frames - 53) / 16) / 60.0, 0.05);
    // Stops the test before front() and back() could be called on an empty list.
    ASSERT_GE(titles.size(), 3u);
    EXPECT_NE(
        titles.front().find("at 1x - Space pauses, . steps a frame, 1-4 speed 1/4x 1x 4x 16x"),
        std::string::npos)
        << titles.front();
    // Each frame stepped to is named as it is held.
    for (int frame = 50; frame <= 53; ++frame)
        EXPECT_NE(std::find(titles.begin(), titles.end(),
                            "VELDROX replay: paused at frame " + std::to_string(frame) +
                                " - Space goes on, . steps a frame, 1-4 speed, Esc ends"),
                  titles.end())
            << frame;
    EXPECT_NE(titles.back().find("VELDROX replay at 16x"), std::string::npos) << titles.back();
}

TEST(Replay, ItsInfoSaysWhatItIsWithoutPlayingIt) {
    const Recorded recorded = recordScenario("level_complete.sim");
    const ReadBack back = readBack(recorded.bytes);
    const std::vector<ReplayRecord> cut = firstFrames(back.records, 100);
    const std::string cutPath =
        writeTemporary(recorded.run.directory, writeReplay(back.header, cut));
    const std::string endFrame = stateValue(recorded.endState, "frame");
    // A clock no game could read, which the file may still hold.
    ReplayRecord farClock;
    farClock.kind = ReplayRecord::Kind::Clock;
    farClock.clock = 1e300;
    ReplayRecord end;
    end.kind = ReplayRecord::Kind::End;
    end.stateLine = "state frame=1";
    const std::string farPath = recorded.run.directory + "/far.vdr";
    // One clock reading, one frame's end (what a default record is) and the end record: a whole
    // recording of a single frame.
    std::ofstream(farPath, std::ios::binary)
        << writeReplay(back.header, {farClock, ReplayRecord{}, end});
    struct Case {
        std::string path;
        int status;
        std::vector<std::string> said;  // on stdout, or stderr when the status is not 0
    };
    // The pieces are looked for one by one, so the text between them is free. Lengths read
    // minutes:seconds, so "length: 0:0" fits any game under ten seconds. The kept game's 3715
    // frames at 60 a second are 61.917 s, shown as 1:01 because the fraction is dropped.
    const Case cases[] = {
        {recorded.path,
         0,
         {"made by: VELDROX " + back.header.programVersion + " (replay format " +
              std::to_string(kReplayFormatVersion) + ")\n",
          "the game started at 12:00:00 of its day", "frames: " + endFrame + "\n", "length: 0:0",
          " s of the recorded clock)\n", "data file at the start: none (a fresh start)\n",
          "final state: " + recorded.endState + "\n"}},
        {cutPath,
         0,
         {"frames: 100\n", "final state: none, the recording was cut off after frame 100\n"}},
        {farPath, 0, {"frames: 1\n", "length: 1e+300 s of the recorded clock\n"}},
        // The game kept in format 1.
        {std::string(VELDROX_REPLAY_DIR) + "/three_levels_format1.vdr",
         0,
         {"made by: VELDROX 1.1.0 (replay format 1)\n", "frames: 3715\n",
          "length: 1:01 (61.917 s of the recorded clock)\n", "level=4 score=10480 "}},
        {recorded.run.directory + "/nothing.vdr", 2, {"veldrox: ", "nothing.vdr: cannot read"}},
    };
    for (const Case& c : cases) {
        // printReplayInfo writes to C streams, so temporary files catch its text; they vanish when
        // closed.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = printReplayInfo(c.path, out, err, "veldrox");
        // Rewinds, reads and closes the stream, so it can be called only once for each.
        const auto text = [](std::FILE* f) {
            std::rewind(f);
            std::string t;
            for (int ch; (ch = std::fgetc(f)) != EOF;) t += static_cast<char>(ch);
            std::fclose(f);
            return t;
        };
        const std::string said = text(out), errors = text(err);
        EXPECT_EQ(status, c.status) << c.path << errors;
        for (const std::string& part : c.said)
            EXPECT_NE((status == 0 ? said : errors).find(part), std::string::npos)
                << c.path << ": " << part << " in " << said << errors;
        if (status != 0) {
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
        }
    }
}

TEST(Replay, FilesThatAreNoReplayGiveOneLineAndStatusTwoWithoutWaiting) {
    const auto run = runScenarioLines({});
    const std::string dir = run.directory;
    // Begins as a recording does but breaks off within its header. The literal is in two pieces
    // because a \x escape takes in all the hex digits after it and would swallow the 1 that
    // follows.
    std::ofstream(dir + "/garbage.vdr", std::ios::binary) << "\x89VDX\r\n\x1a\n\x01\x05"
                                                             "1.1.0junk";
    std::ofstream(dir + "/empty.vdr", std::ios::binary);
    ASSERT_EQ(::mkfifo((dir + "/fifo.vdr").c_str(), 0600), 0);
    fs::create_directory(dir + "/directory.vdr");
    struct Case {
        const char* name;
        const char* said;
    };
    const Case cases[] = {{"garbage.vdr", "cut off inside its header"},
                          {"empty.vdr", "the replay is empty"},
                          {"missing.vdr", "cannot read"},
                          {"fifo.vdr", "is not a file"},
                          {"directory.vdr", "is not a file"}};
    for (const Case& c : cases) {
        // Opening a FIFO for reading normally waits for a writer, and none comes here. The child
        // and its ten seconds turn such a wait into a failed check.
        const ChildEnd end = runInChild(
            [&] {
                const Played played = replayFile(dir + "/" + c.name);
                std::fputs(played.errors.c_str(), stderr);
                // 100 is none of the replay's own statuses, so anything printed on the standard
                // output fails the status check below.
                return played.out.empty() ? played.status : 100;
            },
            10);
        ASSERT_TRUE(end.ended) << c.name << " hangs";
        EXPECT_EQ(end.exitStatus, kBadReplayStatus) << c.name;
        EXPECT_NE(end.errors.find(c.said), std::string::npos) << c.name << ": " << end.errors;
        EXPECT_EQ(std::count(end.errors.begin(), end.errors.end(), '\n'), 1) << end.errors;
    }
}

TEST(Replay, ARecordingThatCannotBeWrittenSaysSoOnceAndTheGamePlaysOn) {
    // Files may grow to 512 bytes: the data file is written, the recording stops short.
    const ChildEnd end = runInChild(
        [] {
            // By default SIGXFSZ kills a process that writes past its file size limit. With the
            // signal ignored the write fails with an error, which the recording can report. The
            // limit is set in the child, so the other tests are not bound by it.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{512, 512};
            ::setrlimit(RLIMIT_FSIZE, &small);
            sim::Options options;
            options.recordPath = "game.vdr";
            const auto recorded = runScenarioFile("fire_wall.sim", options);
            // Both runs are under the same limit, so the lost recording is the one thing that sets
            // them apart.
            const bool same = recorded.output == runScenarioFile("fire_wall.sim").output;
            return recorded.status == sim::Ok && same ? 0 : 1;
        },
        60);
    EXPECT_EQ(end.exitStatus, 0) << end.errors;
    // Compared whole, so a warning repeated for later writes would fail too.
    EXPECT_EQ(end.errors,
              "veldrox: the replay game.vdr cannot be written (File too large); the game goes "
              "on unrecorded.\n");
    const auto refused = runScenarioLines({"wait 1"}, [] {
        sim::Options o;
        o.recordPath = "/no/such/directory/game.vdr";
        return o;
    }());
    // A file that cannot even be created is refused with an error, unlike one that fails while the
    // game is running.
    EXPECT_EQ(refused.status, sim::ScriptError);
    EXPECT_NE(refused.output.find("cannot write /no/such/directory/game.vdr"), std::string::npos);
}

// A recording is never made into the data file the game reads, whatever the name it is
// given, nor into what is no regular file; nothing is opened, emptied or made.
TEST(Replay, ARecordingRefusesTheDataFileAndWhatIsNoFileBeforeWritingAnything) {
    ScratchDirectory scratch("veldrox-record-target");
    const fs::path dir = scratch.path();
    const std::string table = "900 2 Kept\r\n";
    struct Case {
        const char* what;
        bool dataFileThere;
        // Called only after the directory is made anew and the data file is written, since a hard
        // link needs a file to link to.
        std::function<std::string()> make;  // the target, made beside the data file
        const char* said;                   // "" when the recording is made
    };
    const char* const dataFile = "is the game's data file, which a recording would empty";
    const char* const noFile = "is not a regular file";
    const Case cases[] = {
        {"the data file by its own name", true, [] { return std::string(kDataFileName); },
         dataFile},
        {"by another spelling", true, [] { return "./sub/../" + std::string(kDataFileName); },
         dataFile},
        {"through a link", true,
         [&] {
             fs::create_symlink(kDataFileName, dir / "link.vdr");
             return std::string("link.vdr");
         },
         dataFile},
        {"through a hard link", true,
         [&] {
             // The path differs and there is no symbolic link to follow, so comparing names cannot
             // find this one; it takes the identity of the file itself.
             fs::create_hard_link(dir / kDataFileName, dir / "hard.vdr");
             return std::string("hard.vdr");
         },
         dataFile},
        {"where none is yet", false, [] { return std::string(kDataFileName); }, dataFile},
        {"through a link to where none is yet", false,
         [&] {
             // Here no file exists to compare with, yet writing through the link would create the
             // data file.
             fs::create_symlink(kDataFileName, dir / "dangling.vdr");
             return std::string("dangling.vdr");
         },
         dataFile},
        {"a FIFO nobody reads", true,
         [&] {
             ::mkfifo((dir / "fifo.vdr").c_str(), 0600);
             return std::string("fifo.vdr");
         },
         noFile},
        {"a FIFO somebody reads", true,
         [&] {
             ::mkfifo((dir / "read.vdr").c_str(), 0600);
             ::open((dir / "read.vdr").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             // The descriptor stays open, so opening the FIFO for writing would succeed at once
             // and not wait. Only the kind of file is left to refuse it on.
             return std::string("read.vdr");
         },
         noFile},
        {"a device", true, [] { return std::string("/dev/null"); }, noFile},
        {"a file of its own", true, [] { return std::string("game.vdr"); }, ""},
    };
    for (const Case& c : cases) {
        // Links and FIFOs of the case before must be gone. This also removes the directory the
        // process stands in, so it has to enter the new one below.
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        fs::current_path(dir);
        setDataFilePath(kDataFileName);
        if (c.dataFileThere) std::ofstream(kDataFileName, std::ios::binary) << table;
        const std::string target = c.make();
        // In a child: a FIFO's open must not wait for a reader.
        const ChildEnd end = runInChild(
            [&] {
                std::string error;
                const auto recording = Recording::create(target, error);
                // The newline is written even when there is no error, so the count of one line
                // below holds for the recording that succeeds as well.
                std::fputs((error + "\n").c_str(), stderr);
                return recording ? 0 : 1;
            },
            10);
        ASSERT_TRUE(end.ended) << c.what << " waits";
        // *c.said is zero only for the empty string, the case in which the recording is made.
        EXPECT_EQ(end.exitStatus, *c.said ? 1 : 0) << c.what << ": " << end.errors;
        EXPECT_NE(end.errors.find(c.said), std::string::npos) << c.what << ": " << end.errors;
        EXPECT_EQ(std::count(end.errors.begin(), end.errors.end(), '\n'), 1) << c.what;
        if (c.dataFileThere)
            EXPECT_EQ(readFileBytes(kDataFileName), table) << c.what;
        else
            EXPECT_FALSE(fs::exists(kDataFileName)) << c.what;
    }
    // The working directory and the data file path outlast this test, so neither may go on
    // pointing into its directory.
    fs::current_path(dir.parent_path());
    setDataFilePath(kDataFileName);
}

TEST(Replay, TheSimulatorCannotRecordASeedOfItsOwn) {
    sim::Options options = seeded(3);
    options.recordPath = "game.vdr";
    const auto run = runScenarioLines({"wait 1"}, options);
    // Refused before anything is opened: the message names the option and no file is left behind.
    EXPECT_EQ(run.status, sim::ScriptError);
    EXPECT_NE(run.output.find("--seed"), std::string::npos);
    EXPECT_FALSE(fs::exists(run.directory + "/game.vdr"));
}

}  // namespace
}  // namespace veldrox
