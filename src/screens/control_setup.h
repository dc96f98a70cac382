#pragma once
// The control set-up page: the player picks the keys that rotate the gun and arm
// a turbo booster or a magnet.
#include <string>
#include <string_view>

#include "world/data_file.h"

namespace veldrox {

// A key as the page shows it: its character, or "SPACE" for the blank.
std::string controlKeyLabel(char key);

// Runs the page until EXIT is chosen, changing controlKeys in place. Saving them
// is left to the data file.
void showControlSetup();

}  // namespace veldrox
