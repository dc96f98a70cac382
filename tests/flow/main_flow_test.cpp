// The program from start to end on the headless host.
#include "flow/main_flow.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "base/end_signals.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/text_cells.h"
#include "support/child_process.h"
#include "support/fresh_program.h"
#include "support/scenario.h"
#include "world/game_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Gives each test an empty working directory, because the program reads and writes its data file
// by a relative name.
class MainFlow : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        previous_ = std::filesystem::current_path();
        // The random seed and the test name go into the path, so that different tests do not share
        // a directory.
        directory_ =
            std::filesystem::temp_directory_path() /
            ("veldrox-flow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left this directory behind, and an old data file in
        // it would change how the program starts.
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        std::filesystem::current_path(directory_);
    }
    void TearDown() override {
        // The directory is left before it is deleted, so the process does not stay in a path that
        // no longer exists.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }
    std::string dataFile() { return readFileBytes("VELDROX.DAT"); }
    std::string shownRow(int row) {
        std::string text;
        for (int col = 1; col <= 80; ++col)
            text += static_cast<char>(glyphOnPage(shownPage(), row, col));
        return text;
    }
    std::filesystem::path previous_, directory_;
};

TEST_F(MainFlow, TheDataFileAndTheTuneComeBeforeTheMenu) {
    bool fileBeforeMenu = false;
    double menuAt = -1;
    long long notesBeforeMenu = 0;
    host.onFrame = [&] {
        // The first frame inside runMenu fixes the moment; the file and the note count are read
        // right then, before the menu can change either.
        if (menuAt < 0 && std::string(whereNow) == "runMenu") {
            menuAt = host.elapsed();
            fileBeforeMenu = !dataFile().empty();
            notesBeforeMenu = host.notesLogged();
        }
        // Esc is typed again on each frame from the menu on, until the program ends.
        if (menuAt >= 0) hostTypeCharacter(27);
    };
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(fileBeforeMenu);
    EXPECT_GT(notesBeforeMenu, 0);
    // The calibration and the one-second delay come first.
    EXPECT_GE(menuAt, 1.0);
    double firstNote = -1;
    host.takeNotes([&](const LoggedNote& n) {
        // Notes carry the time of day, so the host's start time is subtracted to get seconds since
        // the start.
        if (firstNote < 0) firstNote = n.start - host.startTimeOfDay();
    });
    EXPECT_GE(firstNote, 1.0);
}

TEST_F(MainFlow, AnEmptyDataFileIsReplacedByTheDefaults) {
    // Opening and closing the stream creates a file of zero bytes, which is a different case from
    // no file at all.
    std::ofstream("VELDROX.DAT").close();
    host.onFrame = [] { hostTypeCharacter(27); };
    runProgram();
    const std::string bytes = dataFile();
    EXPECT_EQ(bytes.substr(0, 12), "1000000 100 ");
    // After the table comes the sound line, 1 for on, and then three lines of one character each:
    // a blank, W and D.
    EXPECT_NE(bytes.find("\r\n 1 \r\n \r\nW\r\nD\r\n"), std::string::npos);
}

TEST_F(MainFlow, TheSoundItemTogglesAtOnceAndIsSavedOnlyAtTheEnd) {
    std::string label, fileWhileRunning;
    int frame = 0;
    host.onFrame = [&] {
        ++frame;
        // Rows are 14 pixels high, so y = 9 * 14 - 7 = 119 is the middle of row 9, which covers
        // 112 to 125.
        if (frame == 150) hostMouseMoved(40, 9 * 14 - 7);  // SOUND: at row 9
        if (frame == 155) hostMouseButtons(1);
        if (frame == 158) hostMouseButtons(0);
        if (frame == 160) hostMouseMoved(400, 300);
        if (frame == 170) {
            // Column 3 is index 2 of the row, and "SOUND: OFF" is ten characters long.
            label = shownRow(9).substr(2, 10);
            // Read while the menu is still open: the label has changed by now, but the file must
            // still hold the 1 it was written with.
            fileWhileRunning = dataFile();
        }
        if (frame == 175) hostTypeCharacter(27);
    };
    runProgram();
    EXPECT_EQ(label, "SOUND: OFF");
    EXPECT_NE(fileWhileRunning.find("\r\n 1 \r\n"), std::string::npos);
    EXPECT_NE(dataFile().find("\r\n 0 \r\n"), std::string::npos);
}

TEST_F(MainFlow, TheMenuNeverReadsTheMouseMirrored) {
    // Set before the program starts, as if mirroring were still running; by the time the menu is
    // up it has to be below zero.
    game.mirrorSeconds = 10;
    bool sawMirror = false;
    host.onFrame = [&] {
        if (std::string(whereNow) == "runMenu") {
            // Remembers a single bad frame, so a later good one cannot hide it.
            sawMirror = sawMirror || game.mirrorSeconds >= 0;
            hostTypeCharacter(27);
        }
    };
    runProgram();
    EXPECT_FALSE(sawMirror);
}

TEST_F(MainFlow, ClosingTheWindowSavesTheDataFile) {
    host.onFrame = [&] {
        if (std::string(whereNow) == "runMenu") {
            // The file was written with sound on before the menu opened, so a 0 in it afterwards
            // can only come from saving at the end.
            game.soundOn = 0;
            hostWindowClosed();
        }
    };
    // Closing the window counts as a normal end, with exit status 0.
    EXPECT_EQ(runProgram(), 0);
    EXPECT_NE(dataFile().find("\r\n 0 \r\n"), std::string::npos);
}

TEST_F(MainFlow, ClosingTheWindowBeforeTheFileIsReadLeavesItAsItWas) {
    std::string kept;
    // Ten entries from 5000 down to 4991, sound off and the letters R, T and M all differ from the
    // defaults, so a program that saved its unread state would change the bytes.
    for (int i = 0; i < 10; ++i) kept += std::to_string(5000 - i) + " 3 Someone\r\n";
    kept += " 0 \r\nR\r\nT\r\nM\r\n";
    std::ofstream("VELDROX.DAT", std::ios::binary) << kept;
    // The first frame passes while the delay is calibrated, before the file is read.
    host.onFrame = [] { hostWindowClosed(); };
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(dataFile(), kept);
}

struct EndSignalCase {
    const char* what;
    int signal;
    // What happens on which frame; the signal comes on the last one.
    std::map<int, std::function<void()>> frames;
};

void clickSoundItem() {
    // Aims inside the cell at column 3, row 9, and only presses; the release follows as a step of
    // its own two frames later.
    hostMouseMoved(cellX(3) + 4, cellY(9) + 7);
    hostMouseButtons(1);
}

TEST_F(MainFlow, AnEndSignalSavesAndEndsTheProgramAsClosingTheWindowDoes) {
    const auto release = [] { hostMouseButtons(0); };
    const EndSignalCase cases[] = {
        {"hang-up in the menu", SIGHUP, {{250, clickSoundItem}, {252, release}, {300, {}}}},
        {"terminate in the menu", SIGTERM, {{250, clickSoundItem}, {252, release}, {300, {}}}},
        {"Ctrl+C in the menu", SIGINT, {{250, clickSoundItem}, {252, release}, {300, {}}}},
        {"hang-up in play",
         SIGHUP,
         {{250, [] { hostTypeExtended(scan::F5); }},
          {400, [] { hostTypeExtended(scan::F2); }},
          {500, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that the file read at the end of the case was written by its own child
        // process.
        std::filesystem::remove("VELDROX.DAT");
        // In a process of its own, which the signal would otherwise end.
        const auto end = runInChild(
            [&] {
                catchEndSignals();
                // The child works with a host of its own, and resetProgram ties the program state
                // to it before the run begins.
                HeadlessHost own;
                resetProgram(own);
                own.onFrame = [&] {
                    const auto step = c.frames.find(static_cast<int>(frameCount()));
                    if (step == c.frames.end()) return;
                    // Calling an empty std::function would throw, so the step is tested first.
                    if (step->second) step->second();
                    // The map is ordered by frame, so the entry without a successor is the last
                    // step. The signal is raised after that step's action, from within the running
                    // program.
                    if (std::next(step) == c.frames.end()) std::raise(c.signal);
                };
                return runProgram();
            },
            20.0);
        EXPECT_TRUE(end.ended);
        // Signal 0 together with exit status 0 means that the child came back from runProgram in
        // the ordinary way.
        EXPECT_EQ(end.signal, 0) << "ended by the signal itself";
        EXPECT_EQ(end.exitStatus, 0) << end.errors;
        // The sound was switched off after the file was first written: saved at the end.
        EXPECT_NE(dataFile().find("\r\n 0 \r\n"), std::string::npos) << dataFile();
    }
}

TEST_F(MainFlow, ASecondEndSignalEndsAtOnceAndAnIgnoredOneStaysIgnored) {
    // Signal handling belongs to the whole process, so each part of this test runs in a child and
    // leaves the test runner's own handling alone.
    const auto twice = runInChild(
        [] {
            catchEndSignals();
            std::raise(SIGHUP);
            // The first signal is caught and merely noted; the second must end the child, so the
            // return below is not reached.
            std::raise(SIGHUP);
            return 0;
        },
        5.0);
    EXPECT_EQ(twice.signal, SIGHUP);
    const auto ignored = runInChild(
        [] {
            // A signal that was ignored before the handlers are installed, as nohup does with
            // SIGHUP, has to stay ignored.
            std::signal(SIGHUP, SIG_IGN);
            catchEndSignals();
            std::raise(SIGHUP);
            return endSignalCaught() ? 1 : 0;
        },
        5.0);
    EXPECT_EQ(ignored.exitStatus, 0);
    const auto once = runInChild(
        [] {
            catchEndSignals();
            std::raise(SIGTERM);
            // The answer is turned round compared with the ignored case: here the signal must have
            // been noted, and 0 stands for success in both.
            return endSignalCaught() ? 0 : 1;
        },
        5.0);
    EXPECT_EQ(once.exitStatus, 0);
}

}  // namespace
}  // namespace veldrox
