#include "screens/control_setup.h"

#include <algorithm>
#include <array>

#include "base/conversions.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/menu.h"
#include "world/where.h"

namespace veldrox {
namespace {

enum ControlSetupItem {
    RotateItem = 0,
    TurboItem = 1,
    MagnetItem = 2,
    ResetItem = 3,
    ExitItem = 4,
};

constexpr std::array<std::string_view, 3> kKeyItemHeads = {
    "(3,3)Rotate gun: ", "(3,5)Turbo: ", "(3,7)Magnets: "};
constexpr std::array<int, 3> kKeyItemRows = {3, 5, 7};
constexpr int kPromptAttr = 7;
// The prompt leaves eight blank columns after the item: the length of the item's
// piece of the menu string, position and "|" counted, plus five.
constexpr int kPromptGap = 5;

std::string keyItem(int control) {
    return std::string(kKeyItemHeads[control]) + controlKeyLabel(controlKeys[control]) + "|";
}

bool isAllowedKey(const std::string& key) {
    return key.size() == 1 && isAllowedControlKey(key[0]);
}

bool isAssigned(char key) {
    return std::find(controlKeys.begin(), controlKeys.end(), key) != controlKeys.end();
}

// Waits for an allowed key, upper-cased; Esc gives "" and changes nothing. The
// loop only polls, so it lets a frame pass on every round.
std::string waitForControlKey() {
    WhereScope where("waitForControlKey");
    while (true) {
        std::string key = readKey();
        for (char& c : key) c = upperCase(c);
        if (key == kKeyEsc) return {};
        if (isAllowedKey(key)) return key;
        frameTick();
    }
}

void askForKey(int control) {
    locate(kKeyItemRows[control], static_cast<int>(keyItem(control).size()) + kPromptGap);
    setTextColour(kPromptAttr);
    printText("Press desired key", true);
    showDrawingPage();
    const std::string key = waitForControlKey();
    // A key already in use stays where it is, so the three keys always differ.
    if (!key.empty() && !isAssigned(key[0])) controlKeys[control] = key[0];
}

}  // namespace

std::string controlKeyLabel(char key) {
    return key == ' ' ? std::string("SPACE") : std::string(1, key);
}

void showControlSetup() {
    WhereScope where("showControlSetup");
    while (true) {
        clearPage();
        const std::string menuString = keyItem(RotateItem) + keyItem(TurboItem) +
                                       keyItem(MagnetItem) + "(3,9)RESET TO DEFAULTS|(3,12)EXIT";
        std::string title = "CONTROL SETUP";
        const int choice = runMenu(title, menuString);
        if (choice >= RotateItem && choice <= MagnetItem) askForKey(choice);
        if (choice == ResetItem) defaultControlKeys();
        if (choice == ExitItem) return;
    }
}

}  // namespace veldrox
