#pragma once
// The custom-level page: before every level of a custom game the player chooses
// how many balls of each kind it holds and sets three switches.
#include <array>
#include <cstddef>
#include <string>

#include "screens/menu.h"
#include "world/ball_state.h"
#include "world/play_state.h"

namespace veldrox {

// The level number of every custom level.
inline constexpr double kCustomLevelNumber = 47;

int customBallTotal();

enum class CustomLevelAction {
    ChangeCount,
    UnlimitedLives,
    UnlimitedStock,
    Items,
    ClearAll,
    StartGame,
    Exit
};

struct CustomLevelChoice {
    CustomLevelAction action{};
    int ballKind = 0;  // the kind whose count a ChangeCount entry changes
    friend bool operator==(const CustomLevelChoice&, const CustomLevelChoice&) = default;
};

// The texts of the entries that show a value: a count per ball kind and the switches.
struct CustomLevelTexts {
    std::array<std::string, kBallKinds> counts;
    std::string unlimitedLives, unlimitedStock, items;
};
CustomLevelTexts customLevelTexts();

// The page's menu; its entries show `texts`, which must outlive the menu.
inline constexpr std::size_t kCustomLevelEntries = kBallKinds + 6;
Menu<CustomLevelChoice, kCustomLevelEntries> customLevelMenu(const CustomLevelTexts& texts);

// Runs the page inside the level set-up. Sets the level to 47, then either fills
// the ball list (game.ballCount and balls.kind of those slots) from the counts,
// or, on EXIT, sets game.customCancelled and leaves the ball list alone.
void showCustomLevel();

}  // namespace veldrox
