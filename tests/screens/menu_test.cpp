/*
 * Plays scripted mouse and key input into the menu loop and checks what is chosen, in which pass,
 * and what stands on the screen. The script sets up the input for each pass before the loop reads
 * it, and closing the window ends a menu that nothing else ended. One fixture runs any menu this
 * way; a second builds on it to check the game's own menus entry by entry. The remaining tests use
 * small menus to pin down hit areas, button release and repeat, keys, highlighting and the
 * pointer. Button state outlives a menu, so table cases reset the program first.
 */
#include "screens/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/main_flow.h"
#include "flow/pause_menu.h"
#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/control_setup.h"
#include "screens/custom_level.h"
#include "screens/instructions.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"
#include "world/flow_state.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

// These are bits of one button mask, so 3 in the tables below means both buttons down.
constexpr int kLeft = 1, kRight = 2;

// The choices of the widget's own test menus, and what else a run can come to.
enum class Pick { A, B, C, Closed, StillOpen };

// Callers spell out N, because it cannot be deduced from nested braces. The title is left empty,
// so these menus show only their entries.
template <std::size_t N>
constexpr Menu<Pick, N> menuOf(const std::array<MenuEntry<Pick>, N>& entries, MenuKeys keys = {}) {
    return {"", keys, entries};
}
// Both shared menus have their entry on row 3 from column 3, so the point (30, 35) used by many
// tests lies inside either.
constexpr auto kStartGame = menuOf<1>({{{"START GAME", 3, 3, Pick::A}}});
constexpr auto kBalls = menuOf<1>({{{"BALLS", 3, 3, Pick::A}}});
// The option that lets the right button choose is also the one under which a held button repeats.
constexpr MenuKeys kRepeats{.rightButtonChooses = true};

class MenuWidget : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        freshStart();
    }

    // Each case of a table starts from a fresh program too: a menu left open
    // is ended by closing the window, which lasts until the machine is reset.
    void freshStart() {
        resetProgram(host);
        selectPages(1, 0);
        hostMouseMoved(600, 300);
    }

    // Runs the menu with script(pass) called before each pass of its loop reads
    // the input, passes counted from 1; the window closes after `passes` passes.
    // stillOpen says whether it did.
    template <typename Choice, std::size_t N>
    std::optional<Choice> runScripted(const Menu<Choice, N>& menu,
                                      const std::function<void(int)>& script, int passes) {
        passesRun = 0;
        stillOpen = false;
        // The frame callback comes at the end of a pass, so the input for pass 1 has to be set
        // before the menu starts.
        script(1);
        host.onFrame = [&] {
            // The end of pass n prepares pass n + 1. A pass that chooses still shows its frame
            // first, so a press scripted for pass 2 leaves passesRun at 2.
            passesRun += 1;
            if (passesRun >= passes) {
                hostWindowClosed();
            } else {
                script(passesRun + 1);
            }
        };
        // Stays empty both when the menu closes without a choice and when the window closes;
        // stillOpen is what tells the two apart.
        std::optional<Choice> choice;
        try {
            choice = runMenu(menu);
        } catch (const WindowClosed&) {
            stillOpen = true;
        }
        // The callback refers to the script and to this call's locals, so it must not outlive
        // them.
        host.onFrame = nullptr;
        return choice;
    }
    template <std::size_t N>
    Pick run(const Menu<Pick, N>& menu, const std::function<void(int)>& script, int passes = 20) {
        const std::optional<Pick> choice = runScripted(menu, script, passes);
        // The order matters: stillOpen is asked first, and only then does an empty choice mean
        // that the menu was closed.
        return stillOpen ? Pick::StillOpen : choice.value_or(Pick::Closed);
    }

    int passesRun = 0;
    bool stillOpen = false;
};

// The highest attribute among the pixels of a text cell on the shown page.
int cellAttr(int row, int col) {
    // Glyph pixels have a higher attribute than the background, so the maximum gives the text's
    // colour whatever the letter's shape.
    int highest = 0;
    for (int y = cellY(row); y < cellY(row + 1); ++y)
        for (int x = cellX(col); x < cellX(col + 1); ++x)
            highest = std::max<int>(highest, shownPage()[y * kScreenWidth + x]);
    return highest;
}

// The pointer is moved before every pass, but the button is set once and stays down from then on.
// Passes count from 1, so a pressPass of 0 never presses.
std::function<void(int)> pointAndPress(int x, int y, int buttons, int pressPass) {
    return [=](int pass) {
        hostMouseMoved(x, y);
        if (pass == pressPass) hostMouseButtons(buttons);
    };
}

// ---- The game's menus ----

template <typename Choice>
struct EntryRow {
    std::string_view text;
    int row, column;
    Choice choice;
};

class GameMenus : public MenuWidget {
  protected:
    // Each row's text is printed from its cell on, and a left click on its first
    // cell chooses it.
    template <typename Choice, std::size_t N>
    void expectEntries(const Menu<Choice, N>& menu, const std::vector<EntryRow<Choice>>& rows) {
        // Only the rows listed are checked, so a table may name a selection of a menu's entries.
        for (const EntryRow<Choice>& r : rows) {
            SCOPED_TRACE(r.text);
            freshStart();
            // The centre of an 8 by 14 cell: row 3, column 3 gives x = 16 + 4 = 20 and y = 28 + 7
            // = 35.
            const int x = cellX(r.column) + 4, y = cellY(r.row) + 7;
            // Pressing in pass 2 gives the menu one pass with the button up, which it needs before
            // it accepts a click.
            EXPECT_EQ(runScripted(menu, pointAndPress(x, y, kLeft, 2), 20), r.choice);
            std::string printed;
            for (int i = 0; i < static_cast<int>(r.text.size()); ++i)
                printed.push_back(static_cast<char>(charAt(r.row, r.column + i)));
            EXPECT_EQ(printed, r.text);
        }
    }
};

TEST_F(GameMenus, MainMenu) {
    using enum MainMenuChoice;
    // The title VELDROX on row 1 is itself an entry, and leads to the credits.
    expectEntries(mainMenu(true), {{"START GAME", 3, 3, StartGame},
                                   {"CONTROL SETUP", 5, 3, ControlSetup},
                                   {"INSTRUCTIONS", 7, 3, Instructions},
                                   {"SOUND: ON", 9, 3, Sound},
                                   {"CUSTOM LEVEL", 11, 3, CustomLevel},
                                   {"EXIT", 25, 3, Exit},
                                   {"VELDROX", 1, 1, Credits}});
    // Only the sound entry is looked at again, since its text is what depends on the argument.
    expectEntries(mainMenu(false), {{"SOUND: OFF", 9, 3, Sound}});
}

TEST_F(GameMenus, MainMenuStartsAGameOnF5) {
    // The mouse stays at (600, 300), away from the entries, so the key alone makes the choice.
    const auto script = [](int pass) {
        if (pass == 2) hostTypeExtended(scan::F5);
    };
    EXPECT_EQ(runScripted(mainMenu(true), script, 20), MainMenuChoice::StartGame);
}

TEST_F(GameMenus, PauseMenu) {
    using enum PauseMenuChoice;
    expectEntries(kPauseMenu, {{"RETURN TO GAME", 4, 27, ReturnToGame},
                               {"HOW  TO   PLAY", 8, 27, HowToPlay},
                               {"QUIT      GAME", 10, 27, QuitGame}});
    // Equal lengths give every entry the same width to point at; the inner blanks in the texts are
    // padding to 14 characters.
    for (const auto& entry : kPauseMenu.entries) EXPECT_EQ(entry.text.size(), 14u) << entry.text;
}

TEST_F(GameMenus, InstructionsMenu) {
    using enum InstructionsChoice;
    expectEntries(
        kInstructionsMenu,
        {{"HOW TO PLAY", 3, 3, HowToPlay}, {"ITEM TYPES", 7, 3, ItemTypes}, {"EXIT", 11, 3, Exit}});
}

TEST_F(GameMenus, ControlSetupMenu) {
    using enum ControlSetupAction;
    const ControlKeyTexts keyTexts = controlKeyTexts();
    // The number after ChangeKey is the key's index, and the rows go up in twos: index 0 on row 3,
    // index 2 on row 7.
    expectEntries(controlSetupMenu(keyTexts), {{"Rotate gun: SPACE", 3, 3, {ChangeKey, 0}},
                                               {"Magnets: D", 7, 3, {ChangeKey, 2}},
                                               {"RESET TO DEFAULTS", 9, 3, {ResetToDefaults}},
                                               {"EXIT", 12, 3, {Exit}}});
}

TEST_F(GameMenus, CustomLevelMenu) {
    using enum CustomLevelAction;
    // The count has to be set before the texts are built from it, as the menu prints those texts
    // and not the count.
    customCounts[Ghost] = 12;
    const CustomLevelTexts texts = customLevelTexts();
    // A kind's row is 3 + 2 x kind: Ghost is 5 and stands on row 13, Homing is 8 and stands on row
    // 19.
    expectEntries(customLevelMenu(texts),
                  {{"Normal: 0", 3, 3, {ChangeCount, Normal}},
                   {"Ghost: 12", 13, 3, {ChangeCount, Ghost}},
                   {"Homing: 0", 19, 3, {ChangeCount, Homing}},
                   {"UNLIMITED MAGNETS/BOOSTERS: OFF", 5, 23, {UnlimitedStock}},
                   {"CLEAR ALL", 21, 3, {ClearAll}},
                   {"START GAME", 13, 23, {StartGame}},
                   {"EXIT", 24, 3, {Exit}}});
}

// ---- The widget ----

TEST_F(MenuWidget, LeftClickChoosesTheEntryUnderThePointer) {
    // BBBB is printed over the end of AAAA.
    constexpr auto kMenu = menuOf<3>(
        {{{"START GAME", 3, 3, Pick::A}, {"AAAA", 7, 3, Pick::B}, {"BBBB", 7, 5, Pick::C}}});
    // START GAME has ten letters from x = 16, so its cells end at 95, yet 96 still counts and 97
    // does not; vertically 28 to 41 count. At x = 40 AAAA and BBBB overlap and the later entry
    // wins, while x = 20 touches AAAA alone.
    const struct {
        int x, y;
        Pick expected;
    } cases[] = {
        {16, 28, Pick::A},         {96, 41, Pick::A},         {15, 35, Pick::StillOpen},
        {97, 35, Pick::StillOpen}, {50, 27, Pick::StillOpen}, {50, 42, Pick::StillOpen},
        {40, 91, Pick::C},         {20, 91, Pick::B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        freshStart();
        EXPECT_EQ(run(kMenu, pointAndPress(c.x, c.y, kLeft, 2)), c.expected);
        if (c.expected != Pick::StillOpen) {
            EXPECT_EQ(passesRun, 2);
            // The button that chose remains readable after the menu has returned, so a caller can
            // tell left from right.
            EXPECT_EQ(pointer.mouseButtons, kLeft);
        }
    }
}

TEST_F(MenuWidget, PointerIsHeldAwayFromTheScreenEdges) {
    const struct {
        int x, y, gunX, gunY;
    } cases[] = {{0, 0, 5, 5}, {639, 349, 634, 344}, {300, 200, 300, 200}};
    // The margin is 5 pixels on each side of the 640 by 350 screen: 0 becomes 5, 639 becomes 634
    // and 349 becomes 344. Points further in are left as they are.
    for (const auto& c : cases) {
        freshStart();
        run(kBalls, pointAndPress(c.x, c.y, 0, 0), 2);
        EXPECT_EQ(pointer.gunX, c.gunX);
        EXPECT_EQ(pointer.gunY, c.gunY);
    }
}

TEST_F(MenuWidget, ButtonHeldAtOpenCountsOnlyOnceReleasedAndPressedAgain) {
    hostMouseButtons(kLeft);
    // The pointer is over the entry from pass 1, so only the button's history can hold back the
    // choice: held through pass 5, up in 6 and 7, pressed in 8.
    const auto script = [](int pass) {
        hostMouseMoved(30, 35);
        if (pass == 6) hostMouseButtons(0);
        if (pass == 8) hostMouseButtons(kLeft);
    };
    EXPECT_EQ(run(kStartGame, script), Pick::A);
    EXPECT_EQ(passesRun, 8);
}

TEST_F(MenuWidget, F5ChoosesTheFirstEntryOnlyWhereTheKeysSaySo) {
    const struct {
        MenuKeys keys;
        Pick expected;
    } cases[] = {
        {{.escapeCloses = true, .f5ChoosesFirst = true}, Pick::A},
        {{.escapeCloses = true}, Pick::StillOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.f5ChoosesFirst);
        freshStart();
        const auto script = [](int pass) {
            if (pass == 2) hostTypeExtended(scan::F5);
        };
        // The pointer stands over neither entry.
        const auto menu = menuOf<2>({{{"AAAA", 3, 3, Pick::A}, {"BBBB", 5, 3, Pick::B}}}, c.keys);
        EXPECT_EQ(run(menu, script), c.expected);
        if (c.expected == Pick::A) {
            // No button was pressed: the key reports itself as a left click, so callers that look
            // at the button need no case for it.
            EXPECT_EQ(pointer.mouseButtons, kLeft);
        }
    }
}

TEST_F(MenuWidget, KeysSwitchEscAndF2AndTheTitleIsPrintedAsItIs) {
    const struct {
        MenuKeys keys;
        bool escCloses, f2Toggles;
    } cases[] = {
        {{}, false, false},
        {{.escapeCloses = true}, true, false},
        {{.f2TogglesSound = true}, false, true},
        {{.escapeCloses = true, .f2TogglesSound = true}, true, true},
        {{.rightButtonChooses = true}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.escCloses << c.f2Toggles);
        freshStart();
        // Set after freshStart(), so that the reset cannot replace the value the check below
        // starts from.
        game.soundOn = 1;
        // F2 comes a pass before Esc, so with both keys enabled the sound is switched before the
        // menu closes.
        const auto script = [](int pass) {
            if (pass == 2) hostTypeExtended(scan::F2);
            if (pass == 3) hostTypeCharacter(27);
        };
        const Menu<Pick, 1> menu{"CONTROL SETUP", c.keys, {{{"HOW TO PLAY", 3, 3, Pick::A}}}};
        EXPECT_EQ(run(menu, script), c.escCloses ? Pick::Closed : Pick::StillOpen);
        EXPECT_EQ(game.soundOn, c.f2Toggles ? 0 : 1);
        EXPECT_EQ(charAt(1, 1), 'C');
        EXPECT_EQ(charAt(1, 13), 'P');
        // The title has attribute 8, the same as an entry that is not under the pointer.
        EXPECT_EQ(cellAttr(1, 1), 8);
    }
}

TEST_F(MenuWidget, RightButtonChoosesOnlyWhereTheKeysSaySo) {
    const struct {
        bool rightButtonChooses;
        int buttons;
        Pick expected;
    } cases[] = {
        {true, kRight, Pick::A},          {true, kLeft, Pick::A},  {true, 3, Pick::StillOpen},
        {false, kRight, Pick::StillOpen}, {false, kLeft, Pick::A},
    };
    // Both buttons together choose nothing, even where each of them alone would.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rightButtonChooses << " buttons " << c.buttons);
        freshStart();
        const auto menu =
            menuOf<1>({{{"BALLS", 3, 3, Pick::A}}}, {.rightButtonChooses = c.rightButtonChooses});
        EXPECT_EQ(run(menu, pointAndPress(30, 35, c.buttons, 2)), c.expected);
        if (c.expected == Pick::A) {
            EXPECT_EQ(pointer.mouseButtons, c.buttons);
        }
    }
}

TEST_F(MenuWidget, HeldButtonRepeatsFromSevenTenthsEveryTenth) {
    hostMouseMoved(30, 35);
    int frames = 0;
    // Two times are kept because the callback runs at the end of a pass: the value noted there is
    // the start of the next pass, and it moves into passSeconds once that pass is over. When
    // runMenu returns, passSeconds is the start of the pass that chose.
    float passSeconds = seconds(), nextPassSeconds = passSeconds;
    host.onFrame = [&] {
        if (++frames == 3) hostMouseButtons(kRight);
        // Ends the test if the repeats never come, as the loop below would otherwise wait for a
        // fifth choice forever.
        if (frames > 300) hostWindowClosed();
        passSeconds = nextPassSeconds;
        nextPassSeconds = seconds();
    };
    // Like the custom-level page: the menu is opened again after every choice.
    const auto menu = menuOf<1>({{{"BALLS", 3, 3, Pick::A}}}, kRepeats);
    std::vector<float> choices;
    int firstChoiceFrame = 0;
    while (choices.size() < 5) {
        // Each choice ends one menu and opens another with the button still down, so the repeat
        // timing must carry over from one runMenu call to the next.
        ASSERT_EQ(runMenu(menu), Pick::A);
        EXPECT_EQ(pointer.mouseButtons, kRight);
        choices.push_back(passSeconds);
        if (choices.size() == 1) firstChoiceFrame = frames;
    }
    host.onFrame = nullptr;
    EXPECT_EQ(firstChoiceFrame, 4);  // the press in the fourth pass chooses at once
    // The clock moves in whole ticks, so a delay lasts until the first tick at or past it: 13
    // ticks for 0.7 seconds, 2 for a tenth. The tolerance is smaller than one tick, so being a
    // tick off fails.
    const double tick = 1 / kTicksPerSecond;
    EXPECT_NEAR(choices[1] - choices[0], 13 * tick, 0.01);  // the first tick from 0.7 s on
    for (int i = 2; i < 5; ++i) EXPECT_NEAR(choices[i] - choices[i - 1], 2 * tick, 0.01);
}

TEST_F(MenuWidget, APressMadeBeforeARepeatMenuOpensDoesNotRepeat) {
    const auto menu = menuOf<1>({{{"BALLS", 3, 3, Pick::A}}}, kRepeats);
    // A choice on the page leaves the button down; then, away from any menu
    // (a wait for a click, say), it is let go and pressed again.
    ASSERT_EQ(run(menu, pointAndPress(30, 35, kLeft, 2)), Pick::A);
    // Release and press happen with no menu running, and there is no freshStart() here: the state
    // left by the first menu is what this test is about.
    hostMouseButtons(0);
    hostMouseButtons(kLeft);
    // The page opens with that press held for a second and a half.
    const auto script = [](int pass) {
        hostMouseMoved(30, 35);
        if (pass == 91) hostMouseButtons(0);
        if (pass == 93) hostMouseButtons(kLeft);
    };
    EXPECT_EQ(run(menu, script, 120), Pick::A);
    // The button was held far longer than the 0.7 seconds after which a repeat would come. Pass 93
    // shows that only the new press counted.
    EXPECT_EQ(passesRun, 93);
}

TEST_F(MenuWidget, PrintsOnlyEntriesWhoseHighlightChanged) {
    int coveredSeen = -1, entry0Seen = -1, entry1Seen = -1;
    const auto script = [&](int pass) {
        // Up to pass 4 the pointer is on entry 1 (row 5, y from 56); from pass 5 on it is on entry
        // 0 (row 3), which changes both highlights at once.
        hostMouseMoved(pass < 5 ? 30 : 60, pass < 5 ? 63 : 35);
        // Paint over entry 0; as long as its highlight stays, nothing prints it again.
        if (pass == 2) fillBox(cellX(3), cellY(3), cellX(4) - 1, cellY(4) - 1, 4);
        // 4 is lower than either text attribute, so printing the entry again would raise the
        // maximum that cellAttr() returns.
        if (pass == 4) coveredSeen = cellAttr(3, 3);
        if (pass == 6) {
            entry0Seen = cellAttr(3, 3);
            entry1Seen = cellAttr(5, 3);
        }
    };
    run(menuOf<2>({{{"START GAME", 3, 3, Pick::A}, {"CONTROL SETUP", 5, 3, Pick::B}}}), script, 6);
    EXPECT_EQ(coveredSeen, 4);
    // Read after pass 5 has been shown: entry 0, now under the pointer, has 7, and entry 1, which
    // it has left, is back to 8. Both were therefore printed anew.
    EXPECT_EQ(entry0Seen, 7);
    EXPECT_EQ(entry1Seen, 8);
}

TEST_F(MenuWidget, PointerIsFilledWithLeftButtonAndNeverStaysOnTheDrawingPage) {
    const struct { int buttons, centre; } cases[] = {{kLeft, 9}, {kRight, 0}, {3, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        freshStart();
        // Buttons and Esc come together, away from every entry: the pass that
        // closes the menu shows the pointer for those buttons.
        const auto script = [&](int pass) {
            hostMouseMoved(300, 200);
            if (pass != 2) return;
            hostMouseButtons(c.buttons);
            hostTypeCharacter(27);
        };
        ASSERT_EQ(run(menuOf<1>({{{"START GAME", 3, 3, Pick::A}}}, {.escapeCloses = true}), script),
                  Pick::Closed);
        // The square reaches five pixels to each side of the pointer's position (300, 200).
        int shownNine = 0, drawnNine = 0;
        for (int y = 195; y <= 205; ++y) {
            for (int x = 295; x <= 305; ++x) {
                shownNine += shownPage()[y * kScreenWidth + x] == 9;
                drawnNine += drawingPage()[y * kScreenWidth + x] == 9;
            }
        }
        EXPECT_EQ(shownPage()[200 * kScreenWidth + 300], c.centre);
        // Some pixels of colour 9 show for every button state, so with a centre of 0 the pointer
        // is still there, only not filled.
        EXPECT_GT(shownNine, 0);
        EXPECT_EQ(drawnNine, 0);
    }
}

}  // namespace
}  // namespace veldrox
