#include "screens/control_setup.h"

#include <algorithm>
#include <array>

#include "base/conversions.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/menu.h"
#include "world/flow_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

constexpr std::array<std::string_view, kDefaultControlKeys.size()> kKeyEntryHeads = {
    "Rotate gun: ", "Turbo: ", "Magnets: "};
constexpr int kPromptAttr = 7;
// The prompt leaves eight blank columns after the entry's text.
constexpr int kPromptGap = 8;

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

void askForKey(const MenuEntry<ControlSetupChoice>& keyEntry) {
    locate(keyEntry.row, keyEntry.column + static_cast<int>(keyEntry.text.size()) + kPromptGap);
    setTextColour(kPromptAttr);
    printText("Press desired key", true);
    showDrawingPage();
    const std::string key = waitForControlKey();
    // A key already in use stays where it is, so the three keys always differ.
    if (!key.empty() && !isAssigned(key[0])) controlKeys[keyEntry.choice.control] = key[0];
}

}  // namespace

ControlKeyTexts controlKeyTexts() {
    ControlKeyTexts texts;
    for (std::size_t control = 0; control < texts.size(); ++control)
        texts[control] =
            std::string(kKeyEntryHeads[control]) + controlKeyLabel(controlKeys[control]);
    return texts;
}

Menu<ControlSetupChoice, 5> controlSetupMenu(const ControlKeyTexts& keyTexts) {
    using enum ControlSetupAction;
    return {"CONTROL SETUP",
            {},
            {{{keyTexts[0], 3, 3, {ChangeKey, 0}},
              {keyTexts[1], 5, 3, {ChangeKey, 1}},
              {keyTexts[2], 7, 3, {ChangeKey, 2}},
              {"RESET TO DEFAULTS", 9, 3, {ResetToDefaults}},
              {"EXIT", 12, 3, {Exit}}}}};
}

std::string controlKeyLabel(char key) {
    return key == ' ' ? std::string("SPACE") : std::string(1, key);
}

void showControlSetup() {
    WhereScope where("showControlSetup");
    while (true) {
        clearPage();
        const ControlKeyTexts keyTexts = controlKeyTexts();
        const auto menu = controlSetupMenu(keyTexts);
        // The menu has no Esc: it always answers a choice.
        const ControlSetupChoice choice = runMenu(menu).value();
        switch (choice.action) {
            case ControlSetupAction::ChangeKey:
                askForKey(menu.entries[static_cast<std::size_t>(choice.control)]);
                break;
            case ControlSetupAction::ResetToDefaults:
                defaultControlKeys();
                break;
            case ControlSetupAction::Exit:
                return;
        }
    }
}

}  // namespace veldrox
