#include "screens/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"
#include "world/world.h"

namespace veldrox {
namespace {

constexpr std::string_view kMainMenu =
    "(3,3)START GAME|(3,5)CONTROL SETUP|(3,7)INSTRUCTIONS|(3,25)EXIT|(1,1)VELDROX|"
    "(3,9)SOUND: ON|(3,11)CUSTOM LEVEL";
constexpr std::string_view kPauseMenu =
    "RETURN TO GAME(27,4)|CONTROL  SETUP(27,6)|HOW  TO   PLAY(27,8)|QUIT      GAME(27,10)";
constexpr std::string_view kInstructionsMenu =
    "(3,3)HOW TO PLAY|(3,5)BALL TYPES|(3,7)ITEM TYPES|(3,11)EXIT";

// ---- The menu string ----

struct ParseCase {
    std::string menuString;
    std::vector<MenuItem> expected;
};

std::string repeated(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(MenuString, ParsesItemsWithTheirPositions) {
    const std::vector<ParseCase> cases = {
        {"(3,3)START GAME", {{"START GAME", 3, 3}}},
        {"RETURN TO GAME(27,4)", {{"RETURN TO GAME", 27, 4}}},
        {"(3,3)HOW TO PLAY|(3,25)EXIT", {{"HOW TO PLAY", 3, 3}, {"EXIT", 3, 25}}},
        {"A(1,2)|QUIT      GAME(27,10)", {{"A", 1, 2}, {"QUIT      GAME", 27, 10}}},
        {std::string(kMainMenu),
         {{"START GAME", 3, 3},
          {"CONTROL SETUP", 3, 5},
          {"INSTRUCTIONS", 3, 7},
          {"EXIT", 3, 25},
          {"VELDROX", 1, 1},
          {"SOUND: ON", 3, 9},
          {"CUSTOM LEVEL", 3, 11}}},
        {std::string(kPauseMenu),
         {{"RETURN TO GAME", 27, 4},
          {"CONTROL  SETUP", 27, 6},
          {"HOW  TO   PLAY", 27, 8},
          {"QUIT      GAME", 27, 10}}},
        // Malformed strings: nothing is read beyond the string, positions stay on the grid.
        {"", {}},
        {"A|", {{"A", 1, 1}}},
        {"(3,3", {{"", 3, 3}}},
        {"(3)X", {{"X", 3, 1}}},
        {"(a,b)X", {{"X", 1, 1}}},
        {"(99999999999999999999999,-7)X", {{"X", 80, 1}}},
        {"( 2.5,3.5)X", {{"X", 2, 4}}},
        {"(4,5|(6,7)Y", {{"", 4, 5}, {"Y", 6, 7}}},
        {"A)B(2,2)", {{"AB", 2, 2}}},
        {"X(1,2)(3,4)", {{"X", 3, 4}}},
        {repeated("I(1,1)|", 25), std::vector<MenuItem>(kMaxMenuItems, {"I", 1, 1})},
        {"(1,1)" + std::string(100, 'W'), {{std::string(kTextColumns, 'W'), 1, 1}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.menuString);
        MenuItems items;
        const int count = parseMenuString(c.menuString, items);
        ASSERT_EQ(count, static_cast<int>(c.expected.size()));
        for (int i = 0; i < count; ++i) EXPECT_EQ(items[i], c.expected[i]) << "item " << i;
    }
}

TEST(MenuString, PauseItemsAreEquallyWide) {
    MenuItems items;
    ASSERT_EQ(parseMenuString(kPauseMenu, items), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i].text.size(), 14u);
}

// ---- The widget ----

constexpr int kStillOpen = -100;
constexpr int kLeft = 1, kRight = 2;

class Menu : public FreshProgram {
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

    // Runs the menu with script (pass) called before each pass of its loop
    // reads the input, passes counted from 1. kStillOpen when no choice came
    // within `passes` passes.
    int runScripted(std::string& title, std::string_view items,
                    const std::function<void(int)>& script, int passes) {
        passesRun = 0;
        script(1);
        host.onFrame = [&] {
            passesRun += 1;
            if (passesRun >= passes) {
                hostWindowClosed();
            } else {
                script(passesRun + 1);
            }
        };
        int result = kStillOpen;
        try {
            result = runMenu(title, items);
        } catch (const WindowClosed&) {
        }
        host.onFrame = nullptr;
        return result;
    }
    int run(std::string title, std::string_view items, const std::function<void(int)>& script,
            int passes = 20) {
        return runScripted(title, items, script, passes);
    }

    int passesRun = 0;
};

// The highest attribute among the pixels of a text cell on the shown page.
int cellAttr(int row, int col) {
    int highest = 0;
    for (int y = cellY(row); y < cellY(row + 1); ++y)
        for (int x = cellX(col); x < cellX(col + 1); ++x)
            highest = std::max<int>(highest, shownPage()[y * kScreenWidth + x]);
    return highest;
}

std::function<void(int)> pointAndPress(int x, int y, int buttons, int pressPass) {
    return [=](int pass) {
        hostMouseMoved(x, y);
        if (pass == pressPass) hostMouseButtons(buttons);
    };
}

struct PointCase {
    std::string_view menu;
    int x, y;
    int expected;
};

TEST_F(Menu, LeftClickChoosesTheItemUnderThePointer) {
    const PointCase cases[] = {
        {"(3,3)START GAME", 16, 28, 0},
        {"(3,3)START GAME", 96, 41, 0},
        {"(3,3)START GAME", 15, 35, kStillOpen},
        {"(3,3)START GAME", 97, 35, kStillOpen},
        {"(3,3)START GAME", 50, 27, kStillOpen},
        {"(3,3)START GAME", 50, 42, kStillOpen},
        {"(3,3)AAAA|(5,3)BBBB", 40, 35, 1},
        {"(3,3)AAAA|(5,3)BBBB", 20, 35, 0},
        {kMainMenu, 0, 0, 4},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << " at " << c.x << "," << c.y);
        freshStart();
        EXPECT_EQ(run("", c.menu, pointAndPress(c.x, c.y, kLeft, 2)), c.expected);
        if (c.expected != kStillOpen) {
            EXPECT_EQ(passesRun, 2);
            EXPECT_EQ(pointer.mouseButtons, kLeft);
        }
    }
}

TEST_F(Menu, PointerIsHeldAwayFromTheScreenEdges) {
    const struct {
        int x, y, gunX, gunY;
    } cases[] = {{0, 0, 5, 5}, {639, 349, 634, 344}, {300, 200, 300, 200}};
    for (const auto& c : cases) {
        freshStart();
        run("", "(3,3)A", pointAndPress(c.x, c.y, 0, 0), 2);
        EXPECT_EQ(pointer.gunX, c.gunX);
        EXPECT_EQ(pointer.gunY, c.gunY);
    }
}

TEST_F(Menu, ButtonHeldAtOpenCountsOnlyOnceReleasedAndPressedAgain) {
    hostMouseButtons(kLeft);
    const auto script = [](int pass) {
        hostMouseMoved(30, 35);
        if (pass == 6) hostMouseButtons(0);
        if (pass == 8) hostMouseButtons(kLeft);
    };
    EXPECT_EQ(run("", "(3,3)START GAME", script), 0);
    EXPECT_EQ(passesRun, 8);
}

TEST_F(Menu, F5StartsTheGameOnlyWhenItemZeroIsStartGame) {
    const struct {
        std::string_view menu;
        int expected;
    } cases[] = {{kMainMenu, 0}, {kInstructionsMenu, kStillOpen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        freshStart();
        const auto script = [](int pass) {
            if (pass == 2) hostTypeExtended(scan::F5);
        };
        EXPECT_EQ(run("~", c.menu, script), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(pointer.mouseButtons, kLeft);
        }
    }
}

TEST_F(Menu, TitleFlagsAreRemovedAndSwitchEscAndF2) {
    const struct {
        std::string title, printed;
        bool escCloses, f2Toggles;
    } cases[] = {
        {"~", "", true, false},
        {"~\x91", "", true, true},
        {"CONTROL SETUP", "CONTROL SETUP", false, false},
        {"&CUSTOM LEVEL", "CUSTOM LEVEL", false, false},
        {"~&X\x91", "X", true, true},
        {"&~X", "~X", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        freshStart();
        game.soundOn = 1;
        std::string title = c.title;
        const auto script = [](int pass) {
            if (pass == 2) hostTypeExtended(scan::F2);
            if (pass == 3) hostTypeCharacter(27);
        };
        EXPECT_EQ(runScripted(title, kInstructionsMenu, script, 20), c.escCloses ? -1 : kStillOpen);
        EXPECT_EQ(title, c.printed);
        EXPECT_EQ(game.soundOn, c.f2Toggles ? 0 : 1);
        if (!c.printed.empty()) {
            EXPECT_EQ(charAt(1, 1), static_cast<unsigned char>(c.printed[0]));
            EXPECT_EQ(cellAttr(1, 1), 8);
        }
    }
}

TEST_F(Menu, RightButtonSelectsOnlyInRepeatMenus) {
    const struct {
        std::string_view title;
        int buttons, expected;
    } cases[] = {
        {"&CUSTOM LEVEL", kRight, 0},     {"&CUSTOM LEVEL", kLeft, 0},
        {"&CUSTOM LEVEL", 3, kStillOpen}, {"CUSTOM LEVEL", kRight, kStillOpen},
        {"CUSTOM LEVEL", kLeft, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " buttons " << c.buttons);
        freshStart();
        EXPECT_EQ(run(std::string(c.title), "(3,3)BALLS", pointAndPress(30, 35, c.buttons, 2)),
                  c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(pointer.mouseButtons, c.buttons);
        }
    }
}

TEST_F(Menu, HeldButtonRepeatsFromSevenTenthsEveryTenth) {
    hostMouseMoved(30, 35);
    int frames = 0;
    float passSeconds = seconds(), nextPassSeconds = passSeconds;
    host.onFrame = [&] {
        if (++frames == 3) hostMouseButtons(kRight);
        if (frames > 300) hostWindowClosed();
        passSeconds = nextPassSeconds;
        nextPassSeconds = seconds();
    };
    // Like the custom-level page: the menu is opened again after every choice.
    std::vector<float> choices;
    int firstChoiceFrame = 0;
    while (choices.size() < 5) {
        std::string title = "&CUSTOM LEVEL";
        ASSERT_EQ(runMenu(title, "(3,3)BALLS"), 0);
        EXPECT_EQ(pointer.mouseButtons, kRight);
        choices.push_back(passSeconds);
        if (choices.size() == 1) firstChoiceFrame = frames;
    }
    host.onFrame = nullptr;
    EXPECT_EQ(firstChoiceFrame, 4);  // the press in the fourth pass chooses at once
    const double tick = 1 / kTicksPerSecond;
    EXPECT_NEAR(choices[1] - choices[0], 13 * tick, 0.01);  // the first tick from 0.7 s on
    for (int i = 2; i < 5; ++i) EXPECT_NEAR(choices[i] - choices[i - 1], 2 * tick, 0.01);
}

TEST_F(Menu, APressMadeBeforeARepeatMenuOpensDoesNotRepeat) {
    // A choice on the page leaves the button down; then, away from any menu
    // (a wait for a click, say), it is let go and pressed again.
    ASSERT_EQ(run("&CUSTOM LEVEL", "(3,3)BALLS", pointAndPress(30, 35, kLeft, 2)), 0);
    hostMouseButtons(0);
    hostMouseButtons(kLeft);
    // The page opens with that press held for a second and a half.
    const auto script = [](int pass) {
        hostMouseMoved(30, 35);
        if (pass == 91) hostMouseButtons(0);
        if (pass == 93) hostMouseButtons(kLeft);
    };
    EXPECT_EQ(run("&CUSTOM LEVEL", "(3,3)BALLS", script, 120), 0);
    EXPECT_EQ(passesRun, 93);
}

TEST_F(Menu, PrintsOnlyItemsWhoseHighlightChanged) {
    int coveredSeen = -1, item0Seen = -1, item1Seen = -1;
    const auto script = [&](int pass) {
        hostMouseMoved(pass < 5 ? 30 : 60, pass < 5 ? 63 : 35);
        // Paint over item 0; as long as its highlight stays, nothing prints it again.
        if (pass == 2) fillBox(cellX(3), cellY(3), cellX(4) - 1, cellY(4) - 1, 4);
        if (pass == 4) coveredSeen = cellAttr(3, 3);
        if (pass == 6) {
            item0Seen = cellAttr(3, 3);
            item1Seen = cellAttr(5, 3);
        }
    };
    run("", "(3,3)START GAME|(3,5)CONTROL SETUP", script, 6);
    EXPECT_EQ(coveredSeen, 4);
    EXPECT_EQ(item0Seen, 7);
    EXPECT_EQ(item1Seen, 8);
}

TEST_F(Menu, PointerIsFilledWithLeftButtonAndNeverStaysOnTheDrawingPage) {
    const struct { int buttons, centre; } cases[] = {{kLeft, 9}, {kRight, 0}, {3, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        freshStart();
        // Buttons and Esc come together, away from every item: the pass that
        // closes the menu shows the pointer for those buttons.
        const auto script = [&](int pass) {
            hostMouseMoved(300, 200);
            if (pass != 2) return;
            hostMouseButtons(c.buttons);
            hostTypeCharacter(27);
        };
        ASSERT_EQ(run("~", "(3,3)START GAME", script), -1);
        int shownNine = 0, drawnNine = 0;
        for (int y = 195; y <= 205; ++y) {
            for (int x = 295; x <= 305; ++x) {
                shownNine += shownPage()[y * kScreenWidth + x] == 9;
                drawnNine += drawingPage()[y * kScreenWidth + x] == 9;
            }
        }
        EXPECT_EQ(shownPage()[200 * kScreenWidth + 300], c.centre);
        EXPECT_GT(shownNine, 0);
        EXPECT_EQ(drawnNine, 0);
    }
}

}  // namespace
}  // namespace veldrox
