// The simulator: its commands, its output and its exit statuses.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/scenario.h"

namespace veldrox {
namespace {

TEST(Simulator, ScriptErrorsNameTheirLineAndRunNothing) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages are fragments looked up anywhere in the output, so the words around them may
    // change but these may not.
    const Case cases[] = {{"jump 3", "unknown command"},         {"wait x", "wait needs"},
                          {"press middle", "unknown button"},    {"key NOSUCHKEY", "unknown key"},
                          {"shot picture.png", ".ppm or .bmp"},  {"expect level", "NAME=VALUE"},
                          {"focus-lost now", "takes 0 argument"}};
    for (const auto& c : cases) {
        const auto run = runScenarioLines({"# a comment", "wait 1", c.line});
        EXPECT_EQ(run.status, sim::ScriptError) << c.line;
        EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// The limit of 50 frames falls long before the wait of 1000 is over, so the run can end only by
// running out.
TEST(Simulator, RunsOutOfFramesWithStatusThree) {
    sim::Options options;
    options.maxFrames = 50;
    const auto run = runScenarioLines({"wait 1000"}, options);
    EXPECT_EQ(run.status, sim::OutOfFrames);
}

TEST(Simulator, ExpectComparesStateValues) {
    const auto good = runScenarioLines({"wait 200", "expect level=0 lives=8 where=runMenu"});
    EXPECT_EQ(good.status, sim::Ok) << good.output;
    const auto bad = runScenarioLines({"wait 200", "expect level=3"});
    EXPECT_EQ(bad.status, sim::ExpectFailed);
    // The failing `expect` is the script's second line. The message gives the value found first
    // and the wanted one in brackets.
    EXPECT_NE(bad.output.find("expect failed line 2: level=0 (wanted 3)"), std::string::npos)
        << bad.output;
}

TEST(Simulator, PrintsTextStateNotesAndWritesShots) {
    // Both shots have relative names, so they land in the run's own directory, where they are read
    // back below.
    const auto run =
        runScenarioLines({"wait 200", "text", "state", "notes", "shot menu.ppm", "shot menu.bmp"});
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    const auto rows = outputLines(run.output, "text ");
    // This one is an ASSERT because the next line reads `rows[0]`.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].substr(0, 8), "text 01|");
    EXPECT_NE(run.output.find("START GAME"), std::string::npos);
    const auto states = outputLines(run.output, "state ");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(stateValue(states[0], "where"), "runMenu");
    EXPECT_EQ(stateValue(states[0], "score"), "0");
    // The start-up tune has sounded by now.
    EXPECT_FALSE(outputLines(run.output, "note ").empty());
    const std::string ppm = readFileBytes(run.directory + "/menu.ppm");
    // The header is 3 + 8 + 4 = 15 bytes. The pixels follow at three bytes each, 672000 for 640 by
    // 350, so the file is 672015 bytes.
    EXPECT_EQ(ppm.substr(0, 15), "P6\n640 350\n255\n");
    EXPECT_EQ(ppm.size(), 15u + 640 * 350 * 3);
    const std::string bmp = readFileBytes(run.directory + "/menu.bmp");
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // A BMP starts with 14 bytes of file header and 40 of bitmap header. A row of 640 pixels takes
    // 1920 bytes, a multiple of four, so no row needs padding.
    EXPECT_EQ(bmp.size(), 54u + 640 * 350 * 3);
}

// The start of each `note` line, in seconds since midnight.
std::vector<double> noteStarts(const std::string& output) {
    std::vector<double> starts;
    // `substr(5)` drops the word `note` and its blank; `stod` then reads the first number and
    // stops at whatever follows it. A line without a number there throws and fails the test.
    for (const auto& line : outputLines(output, "note "))
        starts.push_back(std::stod(line.substr(5)));
    return starts;
}

TEST(Simulator, NotesPrintsTheNotesThatHaveBegunAndKeepsTheRestForLater) {
    // At frame 101 the start-up tune, queued whole in the background, is still playing.
    const auto early = runScenarioLines({"wait 100", "notes"});
    // Both runs are the same up to the first `notes`, so the early run tells which notes that
    // first command printed in the late one.
    const auto late = runScenarioLines({"wait 100", "notes", "wait 200", "notes"});
    ASSERT_EQ(early.status, sim::Ok) << early.output;
    ASSERT_EQ(late.status, sim::Ok) << late.output;
    // The clock starts at noon, 43200 seconds after midnight, and 101 frames have gone by when
    // `notes` runs.
    const double now = 43200.0 + 101 * kFrameSeconds;
    const auto begun = noteStarts(early.output);
    ASSERT_FALSE(begun.empty());
    for (const double start : begun) EXPECT_LE(start, now + 1e-3);
    const auto all = noteStarts(late.output);
    ASSERT_GT(all.size(), begun.size()) << "the tune's last notes come with the later notes";
    // The late output has to start with exactly the early notes. If the second `notes` repeated
    // old ones, the entry right after them would start before `now` and fail the last check.
    for (std::size_t i = 0; i < begun.size(); ++i) EXPECT_EQ(all[i], begun[i]);
    EXPECT_GT(all[begun.size()], now);
}

TEST(Simulator, TypeSendsOneKeyAFrameAndTheEndClosesTheWindow) {
    const auto run = runScenarioLines({"wait 200", "type ab #c", "state"});
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    // The data file is saved when the window closes.
    EXPECT_FALSE(readFileBytes(run.directory + "/VELDROX.DAT").empty());
}

// Runs the simulator program itself on a script, in a fresh directory; its exit status.
int runProgram(const std::string& arguments, const std::string& script) {
    // `mkdtemp` writes the directory's real name over the X's, so the string must be a modifiable
    // one of our own.
    std::string directory =
        (std::filesystem::temp_directory_path() / "veldrox-sim-program-XXXXXX").string();
    // An exit status lies between 0 and 255, so -1 matches no expected status and fails the case.
    if (::mkdtemp(directory.data()) == nullptr) return -1;
    // The stream is a temporary: it is closed at the end of this statement, so the script is whole
    // on disk before the program opens it.
    std::ofstream(directory + "/test.sim") << script;
    // The quotes keep a directory or program path with blanks in one piece. `arguments` stays
    // unquoted so that the shell splits it into words. The script's name comes last, so in the
    // case of a bare `--seed` it stands where the number belongs.
    const std::string command = "cd '" + directory + "' && '" VELDROX_SIM_PATH "' " + arguments +
                                " test.sim > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The script and whatever the run saved go together; the status is already held in `status`.
    std::filesystem::remove_all(directory);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimulatorProgram, EndsWithTheStatusOfTheRun) {
    struct Case {
        const char* arguments;
        const char* script;
        int status;
    };
    // 1e300 is a valid limit although no integer type holds it. A day has 86400 seconds, so a
    // start time of 86400 is the first one past the end.
    const Case cases[] = {
        {"--seed 5 --start-time 3600", "wait 10\nexpect level=0\n", sim::Ok},
        {"", "wait 10\nexpect level=5\n", sim::ExpectFailed},
        {"", "wait 10\njump\n", sim::ScriptError},
        {"--max-frames 5", "wait 100\n", sim::OutOfFrames},
        {"--max-frames 1e300", "wait 10\n", sim::Ok},
        // Options that make no sense are script errors too.
        {"--max-frames nan", "wait 10\n", sim::ScriptError},
        {"--max-frames -1", "wait 10\n", sim::ScriptError},
        {"--start-time inf", "wait 10\n", sim::ScriptError},
        {"--start-time 86400", "wait 10\n", sim::ScriptError},
        {"--seed", "wait 10\n", sim::ScriptError},
        {"--speed 2", "wait 10\n", sim::ScriptError},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runProgram(c.arguments, c.script), c.status) << c.arguments;
}

}  // namespace
}  // namespace veldrox
