#pragma once
// The menu widget every menu of the game runs: items printed at their text
// cells, a pointer of its own, and the index of the item clicked.
#include <array>
#include <string>
#include <string_view>

namespace veldrox {

inline constexpr int kMaxMenuItems = 21;
// Title flags: the last character lets F2 toggle the sound, a leading "~" lets
// Esc close the menu, a leading "&" lets the right button select and repeat.
inline constexpr char kSoundKeyFlag = '\x91';
inline constexpr char kEscapeFlag = '~';
inline constexpr char kRepeatFlag = '&';

struct MenuItem {
    std::string text;
    int column = 1;
    int row = 1;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};
using MenuItems = std::array<MenuItem, kMaxMenuItems>;

struct MenuFlags {
    bool soundKey = false;
    bool escapeCloses = false;
    bool repeats = false;
};

// Removes the flag characters from the title in place and says which it carried.
MenuFlags takeTitleFlags(std::string& title);

// Reads items written as "TEXT(column,row)" or "(column,row)TEXT", separated by
// "|", into `items` and returns how many there are (at most kMaxMenuItems).
// Positions are held to the text grid; a malformed string never reads past its end.
int parseMenuString(std::string_view menuString, MenuItems& items);

// Shows the menu until an item is chosen and returns its index, or -1 when Esc
// closes a "~" menu. pointer.mouseButtons is left as it was at the choice.
int runMenu(std::string& title, std::string_view menuString);

}  // namespace veldrox
