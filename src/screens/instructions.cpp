#include "screens/instructions.h"

#include <array>
#include <cmath>
#include <string>

#include "balls/ball_drawing.h"
#include "balls/ball_kinds.h"
#include "balls/ball_motion.h"
#include "balls/level_start.h"
#include "base/conversions.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/items.h"
#include "play/multiplier.h"
#include "screens/frame_input.h"
#include "screens/menu.h"
#include "screens/text_cells.h"
#include "world/ball_state.h"
#include "world/delay_mouse.h"
#include "world/game_state.h"
#include "world/lives_rules.h"
#include "world/play_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

constexpr int kTextAttr = 7;
constexpr int kPromptAttr = 9;
constexpr int kPromptRow = 25;
constexpr int kClickPromptColumn = 61;

// The description boxes: from column 3 to column 79, at most four rows.
constexpr int kDescriptionColumn = 3;
constexpr int kDescriptionWidth = 77;
constexpr int kDescriptionRows = 4;

// Printed as written, the misspelt "isloate" and the doubled blank before "points"
// included; the ninth line runs on into the next row.
constexpr std::array<std::string_view, 22> kHowToPlayLines = {
    "HOW TO PLAY",
    "- Use your gun to fill up 80% or more of the level",
    "- Don't let the balls touch your laser or you'll lose a life",
    "- Collect the items for special abilities",
    "  Items are collected by hitting them with a laser or forming a wall over them",
    "- Collect the multiplier on each level to earn extra points",
    "  The multiplier is collected forming a wall over it",
    "- You'll get an extra life for every 50000 points you score",
    "- With each wall you form you'll get points--the bigger the wall, the higher the  points",
    "",
    "CONTROLS",
    "- Use the MOUSE to move the gun",
    "- LEFT CLICK to shoot your laser",
    "- Press F2 to toggle sound",
    "- Press Esc to Pause and have the option of ending the game",
    "- See CONTROL SETUP for additional controls",
    "",
    "HINTS",
    "- Try to isloate the balls for extra points",
    "- Finishing the level quickly will also earn extra points",
    "- Position the gun centered between walls to form walls more quickly",
    "- Items and multipliers will disappear quickly--act fast",
};

struct NamedEntry {
    std::string_view name;
    std::string_view description;
};

// Indexed by ball kind.
constexpr std::array<NamedEntry, kBallKinds> kBallEntries = {{
    {"Normal Ball", "Bounces around normally"},
    {"Deceptive Ball", "Randomly changes directions"},
    {"Nuke Ball",
     "Trap this ball into a small enough space and it will explode, filling the space and "
     "destroying everything in it and awarding 1000 points for every ball it vaporizes"},
    {"Bloated Ball",
     "If two of these balls collide, the smaller one (or both if they are equal in size) will "
     "split into two smaller balls   You can also do this if you hit them with a laser"},
    {"Swarm Balls",
     "The yellow queen is surrounded by the gray drones   Isolate the queen to get an extra "
     "life"},
    {"Ghost Ball", "Drifts in and out of visibility"},
    {"Teleporting Ball", "Teleports when it hits stuff"},
    {"Bug Ball", "Follows your gun around"},
    {"Homing Ball", "Lurks quietly until it lunges for your laser when you shoot"},
}};

// Indexed by item kind; the Mirror has no entry, it is never shown.
constexpr std::array<NamedEntry, Mirror> kItemEntries = {{
    {"Turbo Booster Pack", "Boosts the speed of your lasers 15x when used"},
    {"Magnet Pack", "Makes balls part to the sides for 7 seconds when used"},
    {"Key of Life", "Gives you 1 to 5 lives"},
    {"Fast Motion", "Speeds balls and items temporarily"},
    {"Slow Motion", "Slows balls and items temporarily"},
    {"Pause", "Freezes balls and items temporarily"},
}};

constexpr std::string_view kMultiplierName = "Bonus Multiplier";
constexpr std::string_view kMultiplierDescription =
    "Multiplies your end-of-round bonus by the number shown";

constexpr int kDemoBalls = 4;
constexpr int kItemImageX = 5;
constexpr int kItemsPerPage = 5;
constexpr int kLinesPerItem = 4;

enum class PageEnd { Click, Escape };

// A page reads the mouse into values of its own, so the gun and the shared
// button state stay as they were.
struct PageMouse {
    i16 x = 0;
    i16 y = 0;
    i16 buttons = 0;
    bool released = false;
};

void readPageMouse(PageMouse& mouse) {
    readMouse(mouse.x, mouse.y, mouse.buttons);
    if (mouse.buttons == 0) mouse.released = true;
}

// A button still held when the page opened counts only once it has been let go.
bool leftClicked(const PageMouse& mouse) {
    return mouse.released && mouse.buttons == 1;
}

bool escapePressed() {
    return readKey() == kKeyEsc;
}

void printPageTitle(std::string_view title) {
    setTextColour(kTextAttr);
    locate(1, 1);
    printText(title, true);
}

// ---- Ball types ----

// A fresh level's state on the small field below the text, with four balls of `kind`
// (a hundred for the Swarm, whose drones join the four).
void setUpBallDemo(int kind) {
    clearPage();
    newLevelReset();
    game.lives = kStartingLives;
    setPlayfield(FieldMode::Demo);
    redrawWalls();
    game.ballCount = kDemoBalls;
    for (int i = 0; i < kDemoBalls; ++i) balls.kind[i] = static_cast<i16>(kind);
    addSwarmDrones(kBallSlots - 1);
    for (int i = 0; i < game.ballCount; ++i) {
        assignKindLooks(i);
        drawInitialVelocity(i);
        placeBall(i);
    }
}

void printBallEntry(int kind) {
    printPageTitle("BALL TYPES");
    printText("", true);
    printText(kBallEntries[kind].name, true);
    printWrapped(4, kDescriptionColumn, kBallEntries[kind].description, kDescriptionWidth,
                 kDescriptionRows, kTextAttr);
}

// No gun is drawn, but Bug balls gather around it, so it waits in the field's middle.
void centreGunInField() {
    pointer.gunX = static_cast<i16>(roundHalfEven((field.fieldRight + field.fieldLeft) / 2.0));
    pointer.gunY = static_cast<i16>(roundHalfEven((field.fieldBottom + field.fieldTop) / 2.0));
}

PageEnd runBallDemo() {
    WhereScope where("showBallTypes");
    PageMouse mouse;
    while (true) {
        eraseBalls();
        centreGunInField();
        stepBalls();
        drawBalls();
        showDrawingPage();
        delay(1);
        readPageMouse(mouse);
        if (escapePressed()) return PageEnd::Escape;
        if (leftClicked(mouse)) return PageEnd::Click;
    }
}

// ---- Item types ----

// The item's image at the left, drawn as on the field from item slot 0; its name on
// the row below the image's top and the description under the name.
void printItemEntry(int kind, int row) {
    items.kind[0] = static_cast<i16>(kind);
    items.x[0] = kItemImageX;
    items.y[0] = static_cast<i16>(cellY(row));
    drawItem(0);
    setTextColour(kTextAttr);
    locate(row + 1, 1);
    printText(kItemEntries[kind].name);
    printWrapped(row + 2, kDescriptionColumn, kItemEntries[kind].description, kDescriptionWidth,
                 kDescriptionRows, kTextAttr);
}

// Slot 0 lent to the pages goes back empty, so no level can find it on its field.
void emptyItemSlot() {
    items.kind[0] = NoItem;
    items.x[0] = kOffScreen;
    items.y[0] = kOffScreen;
}

void printMultiplierEntry(int row) {
    setTextColour(kTextAttr);
    locate(row + 1, 1);
    printText(kMultiplierName, true);
    printWrapped(row + 2, kDescriptionColumn, kMultiplierDescription, kDescriptionWidth,
                 kDescriptionRows, kTextAttr);
}

// Waits on an item page; the last page keeps its multiplier cycling meanwhile.
PageEnd runItemPage(bool showsMultiplier, int multiplierRow) {
    WhereScope where("showItemTypes");
    PageMouse mouse;
    while (true) {
        if (showsMultiplier) drawMultiplier(kItemImageX, cellY(multiplierRow));
        showDrawingPage();
        readPageMouse(mouse);
        if (escapePressed()) return PageEnd::Escape;
        if (leftClicked(mouse)) return PageEnd::Click;
    }
}

// ---- Wrapped text ----

// The characters from `from` to the next blank or the end of the text.
int wordLength(std::string_view text, std::size_t from) {
    const std::size_t end = text.find(' ', from);
    return static_cast<int>((end == std::string_view::npos ? text.size() : end) - from);
}

}  // namespace

void showInstructions() {
    WhereScope where("showInstructions");
    while (true) {
        clearPage();
        // The menu has no Esc: it always answers a choice.
        switch (runMenu(kInstructionsMenu).value()) {
            case InstructionsChoice::HowToPlay:
                showHowToPlay();
                break;
            case InstructionsChoice::BallTypes:
                showBallTypes();
                break;
            case InstructionsChoice::ItemTypes:
                showItemTypes();
                break;
            case InstructionsChoice::Exit:
                return;
        }
    }
}

void showHowToPlay() {
    WhereScope where("showHowToPlay");
    clearPage();
    printPageTitle(kHowToPlayLines[0]);
    for (std::size_t i = 1; i < kHowToPlayLines.size(); ++i) printText(kHowToPlayLines[i], true);
    // Printed in black, the prompt is not seen, and colour 0 lets Esc end the wait.
    waitForClick(kPromptRow, kClickPromptColumn, 0);
}

void showBallTypes() {
    for (int kind = Normal; kind <= Homing; ++kind) {
        setUpBallDemo(kind);
        printBallEntry(kind);
        showPagePrompts();
        if (runBallDemo() == PageEnd::Escape) return;
    }
    // The demo's balls, walls and level values stay; a new game sets them all up again.
}

void showItemTypes() {
    int first = TurboBoosterPack;
    while (first < Mirror) {
        clearPage();
        printPageTitle("ITEM TYPES");
        int row = 3;
        int kind = first;
        for (; kind <= first + kItemsPerPage - 1 && kind <= Mirror; ++kind) {
            if (kind == Mirror) continue;
            printItemEntry(kind, row);
            row += kLinesPerItem;
        }
        first = kind;
        const bool lastPage = first >= Mirror;
        if (lastPage) printMultiplierEntry(row);
        showPagePrompts();
        if (runItemPage(lastPage, row) == PageEnd::Escape) break;
    }
    emptyItemSlot();
}

void showPagePrompts() {
    setTextColour(kPromptAttr);
    locate(kPromptRow, 1);
    printText("Press Esc to exit.");
    locate(kPromptRow, kClickPromptColumn);
    printText("Click to continue...");
}

// The index runs one ahead of the cell: each cell first steps to the next character,
// and a word that would cross the right edge steps back and starts the next row.
void printWrapped(int row, int column, std::string_view text, int width, int height, int attr) {
    setTextColour(attr);
    const auto length = static_cast<int>(text.size());
    int i = 0;  // counts characters from 1; text[i - 1] is the one in hand
    for (int r = row; r < row + height; ++r) {
        for (int c = column; c < column + width; ++c) {
            i += 1;
            if (c == column)
                while (i <= length && text[i - 1] == ' ') i += 1;
            if (i > length) break;
            if (text[i - 1] != ' ' && c + wordLength(text, i - 1) > column + width) {
                i -= 1;
                break;
            }
            locate(r, c);
            printText(text.substr(i - 1, 1));
        }
    }
}

}  // namespace veldrox
