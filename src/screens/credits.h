#pragma once
// The credits page, opened by clicking the game's name on the main menu.

namespace veldrox {

// Shows the credits until a left click or Esc.
void showCredits();

}  // namespace veldrox
