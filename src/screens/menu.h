#pragma once
// The menu widget every menu of the game runs: a menu is a table of entries,
// each a text printed at its text cell and the choice it stands for. The widget
// draws a pointer of its own and answers the choice of the entry clicked.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace veldrox {

// What a menu answers besides a left click on an entry.
struct MenuKeys {
    bool escapeCloses = false;    // Esc closes the menu with no choice
    bool f2TogglesSound = false;  // F2 switches the sound on or off
    // The right button chooses too, and a button held down chooses again and again.
    bool rightButtonChooses = false;
    bool f5ChoosesFirst = false;  // F5 chooses the first entry as a left click would
};

// What the widget prints: a text and the cell its first character goes in.
struct MenuItem {
    std::string_view text;
    int row = 1;
    int column = 1;
};

template <typename Choice>
struct MenuEntry {
    std::string_view text;
    int row = 1;
    int column = 1;
    Choice choice{};
};

// A menu as the widget shows it: the title on the top row, the keys it answers
// and its entries. An entry printed over an earlier one is chosen in its place.
template <typename Choice, std::size_t N>
struct Menu {
    std::string_view title;
    MenuKeys keys;
    std::array<MenuEntry<Choice>, N> entries;
};

inline constexpr int kMenuClosed = -1;

// Shows the items until one is chosen and answers its index, or kMenuClosed
// when Esc closes a menu that lets it. pointer.mouseButtons is left as it was at
// the choice. Menus are run through runMenu below; this is the widget under it.
int chooseMenuItem(std::string_view title, const MenuKeys& keys, std::span<const MenuItem> shown);

// The choice of the entry chosen, or none when Esc closed the menu.
template <typename Choice, std::size_t N>
std::optional<Choice> runMenu(const Menu<Choice, N>& menu) {
    std::array<MenuItem, N> shown;
    for (std::size_t i = 0; i < N; ++i)
        shown[i] = {menu.entries[i].text, menu.entries[i].row, menu.entries[i].column};
    const int chosen = chooseMenuItem(menu.title, menu.keys, shown);
    if (chosen == kMenuClosed) return std::nullopt;
    return menu.entries[static_cast<std::size_t>(chosen)].choice;
}

}  // namespace veldrox
