#pragma once
// The control set-up page: the player picks the keys that rotate the gun and arm
// a turbo booster or a magnet.
#include <array>
#include <string>
#include <string_view>

#include "screens/menu.h"
#include "world/data_file.h"
#include "world/flow_state.h"

namespace veldrox {

enum class ControlSetupAction { ChangeKey, ResetToDefaults, Exit };

struct ControlSetupChoice {
    ControlSetupAction action{};
    int control = 0;  // the key a ChangeKey entry sets: its index in controlKeys
    friend bool operator==(const ControlSetupChoice&, const ControlSetupChoice&) = default;
};

// The key entries' texts, "Rotate gun: SPACE" and so on, in the order of controlKeys.
using ControlKeyTexts = std::array<std::string, kDefaultControlKeys.size()>;
ControlKeyTexts controlKeyTexts();

// The page's menu, its key entries first in the order of controlKeys; they show
// `keyTexts`, which must outlive the menu.
Menu<ControlSetupChoice, 5> controlSetupMenu(const ControlKeyTexts& keyTexts);

// A key as the page shows it: its character, or "SPACE" for the blank.
std::string controlKeyLabel(char key);

// Runs the page until EXIT is chosen, changing controlKeys in place. Saving them
// is left to the data file.
void showControlSetup();

}  // namespace veldrox
