/*
 * Runs the key setup page with scripted clicks and typing, then checks the keys left in
 * controlKeys and the texts seen on the screen. A test first queues steps and nothing happens
 * until runPage starts the page and plays them, one after another, as frames pass. A step that
 * returns false is tried again, which is how the waits work. Values gathered inside steps can
 * therefore be read only after runPage returns. Tests that loop over cases reset the program and
 * empty the queue themselves, as the fixture is set up once per test.
 */
#include "screens/control_setup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/menu.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"
#include "support/page_script.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

using Step = PageStep;
// Bounds a run whose step never comes true, such as a wait for a prompt that is not shown: runPage
// then returns false instead of hanging.
constexpr int kFrameLimit = 3000;

struct KeyItem {
    int row;
    int promptColumn;
};
// Prompt columns follow from the default labels: start column 3, plus the label's length, plus
// eight blanks. "Rotate gun: SPACE" gives 3 + 17 + 8 = 28, "Turbo: W" 3 + 8 + 8 = 19 and "Magnets:
// D" 3 + 10 + 8 = 21. With a longer or shorter key label these columns would not fit.
constexpr KeyItem kRotate{3, 28}, kTurbo{5, 19}, kMagnets{7, 21};
constexpr int kResetRow = 9, kExitRow = 12;

// Counts by adding each comparison as 0 or 1. The tests use it with colour 9 to find the mouse
// pointer.
int shownPixelsOf(int attr) {
    int count = 0;
    for (std::uint8_t pixel : shownPage()) count += pixel == attr;
    return count;
}

class ControlSetup : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        // Parks the pointer away from the items, where it covers none of the texts the tests read.
        hostMouseMoved(600, 300);
    }

    // Runs the page under the steps; true when it returned by itself, false when
    // the steps ran out (or the frame limit came) and the window was closed. A
    // page that returns on a click has run every step up to that click.
    bool runPage() {
        return runPageUnderSteps(host, steps, showControlSetup, stepsDone, kFrameLimit);
    }

    // A left click on the item at column 3 of a row: one frame down, one up.
    void click(int row) {
        steps.push_back([row] {
            // The offsets put the pointer inside the character cell rather than on its corner.
            hostMouseMoved(cellX(3) + 4, cellY(row) + 7);
            hostMouseButtons(1);
            return true;
        });
        steps.push_back([] {
            hostMouseButtons(0);
            return true;
        });
        // Leaves a frame after the release before the next step acts.
        idle(1);
    }
    void idle(int frames) {
        // The count lives in the closure, hence mutable: idle(3) answers false, false, true. A
        // step object is good for one run, as n is not set back.
        steps.push_back([frames, n = 0]() mutable { return ++n >= frames; });
    }
    // Waits until the prompt is shown beside the item, then types.
    void typeAtPrompt(KeyItem item, const std::function<void()>& typing) {
        // Both are captured by value, because the step runs long after typeAtPrompt has returned.
        steps.push_back([item, typing] {
            // 17 is the length of the prompt text.
            if (shownText(item.row, item.promptColumn, 17) != "Press desired key") return false;
            typing();
            return true;
        });
    }

    std::vector<Step> steps;
    bool stepsDone = false;
};

TEST_F(ControlSetup, DefaultsAreShownAndEachPromptStandsBesideItsItem) {
    const struct {
        KeyItem item;
        std::string label;
    } cases[] = {{kRotate, "Rotate gun: SPACE"}, {kTurbo, "Turbo: W"}, {kMagnets, "Magnets: D"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp ran once for the whole test, so each case after the first needs its own reset.
        resetProgram(host);
        selectPages(1, 0);
        std::string labelSeen, beforePrompt;
        // No count can be -1, so the check for 0 below fails if the typing step never ran.
        int pointerPixels = -1;
        idle(2);
        steps.push_back([&] {
            labelSeen = shownText(c.item.row, 3, static_cast<int>(c.label.size()));
            return true;
        });
        click(c.item.row);
        typeAtPrompt(c.item, [&] {
            // Reads the eight columns between label and prompt, which must be blank.
            beforePrompt = shownText(c.item.row, c.item.promptColumn - 8, 8);
            pointerPixels = shownPixelsOf(9);
            // 27 is Esc, which ends the prompt and leaves the key as it was.
            hostTypeCharacter(27);
        });
        click(kExitRow);
        EXPECT_TRUE(runPage());
        EXPECT_EQ(labelSeen, c.label);
        EXPECT_EQ(beforePrompt, std::string(8, ' '));
        EXPECT_EQ(pointerPixels, 0);  // no pointer while the prompt waits
        EXPECT_EQ(controlKeys, kDefaultControlKeys);
        // The steps hold references to this case's locals, so they must be gone before the next
        // case begins.
        steps.clear();
    }
}

TEST_F(ControlSetup, OnlyAFreeAllowedKeyIsTaken) {
    // Types the whole string within one step. The text is copied into the inner lambda, which
    // outlives the call that made it.
    const auto chars = [](std::string typed) {
        return [typed] {
            for (char c : typed) hostTypeCharacter(static_cast<std::uint8_t>(c));
        };
    };
    // The expected value lists all three keys in the order rotate, turbo, magnets, so a key stored
    // in the wrong place fails too. A key already in use, even by the item itself, ends the prompt
    // and changes nothing.
    const struct {
        const char* what;
        KeyItem item;
        std::function<void()> typing;
        ControlKeys expected;
    } cases[] = {
        {"lower case becomes capital", kTurbo, chars("q"), {' ', 'Q', 'D'}},
        {"a sign of the list", kTurbo, chars("\\"), {' ', '\\', 'D'}},
        {"the turbo key is taken", kRotate, chars("W"), {' ', 'W', 'D'}},
        {"its own key", kMagnets, chars("d"), {' ', 'W', 'D'}},
        {"the space bar is taken", kTurbo, chars(" "), {' ', 'W', 'D'}},
        {"F1 and an arrow are passed over",
         kRotate,
         [] {
             // All three are typed at one prompt. That the 5 is taken shows that the prompt went
             // on waiting after the two extended keys.
             hostTypeExtended(scan::F1);
             hostTypeExtended(scan::Left);
             hostTypeCharacter('5');
         },
         {'5', 'W', 'D'}},
        {"signs off the list are passed over, Esc keeps the key",
         kMagnets,
         [] {
             // The K comes after Esc and the key is still D, so Esc closed the prompt and the
             // later character was not taken for it.
             hostTypeCharacter('!');
             hostTypeCharacter(130);  // e acute
             hostTypeCharacter(27);
             hostTypeCharacter('K');
         },
         {' ', 'W', 'D'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProgram(host);
        selectPages(1, 0);
        click(c.item.row);
        typeAtPrompt(c.item, c.typing);
        idle(3);
        click(kExitRow);
        EXPECT_TRUE(runPage());
        EXPECT_EQ(controlKeys, c.expected);
        // The menu shown last carries the keys as they now are.
        EXPECT_EQ(shownText(kTurbo.row, 3, 8), "Turbo: " + controlKeyLabel(c.expected[1]));
        steps.clear();
    }
}

TEST_F(ControlSetup, ResetToDefaultsBringsBackSpaceWAndD) {
    // None of the three is a default, so a reset that missed one would show.
    controlKeys = {'A', 'B', 'C'};
    click(kResetRow);
    idle(2);
    click(kExitRow);
    EXPECT_TRUE(runPage());
    EXPECT_EQ(controlKeys, kDefaultControlKeys);
    EXPECT_EQ(shownText(kRotate.row, 3, 17), "Rotate gun: SPACE");
}

TEST_F(ControlSetup, EscOnTheMenuDoesNotLeaveThePage) {
    idle(2);
    steps.push_back([] {
        hostTypeCharacter(27);
        return true;
    });
    idle(20);
    EXPECT_FALSE(runPage());
    // runPage is also false when the frame limit comes. With stepsDone true, the page is known to
    // have stayed open for the 20 frames after Esc.
    EXPECT_TRUE(stepsDone);
    EXPECT_EQ(controlKeys, kDefaultControlKeys);
}

TEST_F(ControlSetup, KeysOfAHandEditedFileOffTheListNeverBreakThePage) {
    // The menu string's own signs as keys would split its items and move them.
    const auto home = std::filesystem::current_path();
    // mkdtemp writes the final name over the six X's, so it needs a writable string and not a
    // literal.
    std::string directory =
        (std::filesystem::temp_directory_path() / "veldrox-keys-XXXXXX").string();
    ASSERT_NE(::mkdtemp(directory.data()), nullptr);
    // loadDataFile takes no path, so the file is found through the current directory. The old one
    // is restored before the temporary one is removed.
    std::filesystem::current_path(directory);
    std::string file;
    for (int i = 0; i < 10; ++i) file += "10 1 A\r\n";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is loaded.
    std::ofstream(kDataFileName, std::ios::binary) << file << " 1 \r\n(\r\n|\r\n)\r\n";
    loadDataFile();
    std::filesystem::current_path(home);
    std::filesystem::remove_all(directory);

    std::string title, items[3];
    idle(2);
    steps.push_back([&] {
        title = shownText(1, 1, 13);
        items[0] = shownText(kRotate.row, 3, 17);
        items[1] = shownText(kTurbo.row, 3, 8);
        items[2] = shownText(kMagnets.row, 3, 10);
        return true;
    });
    // Set after loading, so the reset has a key to change. The first look thus shows X for turbo,
    // with SPACE and D beside it although the file held brackets.
    controlKeys[1] = 'X';
    click(kResetRow);
    idle(2);
    click(kExitRow);
    EXPECT_TRUE(runPage()) << "EXIT leaves the page";
    EXPECT_EQ(title, "CONTROL SETUP");
    EXPECT_EQ(items[0], "Rotate gun: SPACE");
    EXPECT_EQ(items[1], "Turbo: X");
    EXPECT_EQ(items[2], "Magnets: D");
    EXPECT_EQ(controlKeys, kDefaultControlKeys) << "RESET TO DEFAULTS reset the keys";
}

}  // namespace
}  // namespace veldrox
