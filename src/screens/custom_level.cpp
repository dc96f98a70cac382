#include "screens/custom_level.h"

#include <numeric>
#include <string>
#include <string_view>

#include "machine/screen.h"
#include "machine/text.h"
#include "screens/menu.h"
#include "world/where.h"

namespace veldrox {
namespace {

enum CustomLevelItem {
    LastCountItem = 8,
    UnlimitedLivesItem = 9,
    UnlimitedStockItem = 10,
    ItemsItem = 11,
    ClearAllItem = 12,
    StartGameItem = 13,
    ExitItem = 14,
};

constexpr std::array<std::string_view, kBallKinds> kCountItemHeads = {
    "(3,3)Normal:",  "|(3,5)Deceptive:",    "|(3,7)Nuke:", "|(3,9)Bloated:", "|(3,11)Swarm:",
    "|(3,13)Ghost:", "|(3,15)Teleporting:", "|(3,17)Bug:", "|(3,19)Homing:"};
constexpr int kRightButton = 2;
constexpr int kTotalAttr = 8;

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

std::string customMenuString() {
    std::string s;
    for (int kind = 0; kind < kBallKinds; ++kind)
        s += std::string(kCountItemHeads[kind]) + numberString(customCounts[kind]);
    s += "|(23,3)UNLIMITED LIVES: " + onOff(game.cheatFlags[Cheat::UnlimitedLives]);
    s += "|(23,5)UNLIMITED MAGNETS/BOOSTERS: " + onOff(game.cheatFlags[Cheat::UnlimitedStock]);
    s += "|(23,7)ITEMS: " + onOff(game.itemsOn);
    s += "|(3,21)CLEAR ALL|(23,13)START GAME|(3,24)EXIT";
    return s;
}

void printTotal() {
    setTextColour(kTotalAttr);
    locate(22, 3);
    printText("TOTAL BALLS:");
    printNumber(customBallTotal());
    printText("/");
    printNumber(kBallSlots, true);
}

// A click that would take a count below 0 or the total above the ball table's
// capacity leaves the count as it was.
void changeCount(int kind, int change) {
    i16& count = customCounts[kind];
    count = static_cast<i16>(count + change);
    if (count < 0) count = 0;
    if (customBallTotal() > kBallSlots) count = static_cast<i16>(count - 1);
}

// Counts set from outside the page may add up to more than the table holds: the
// list stops when the table is full.
void fillBallList() {
    int slot = 0;
    for (int kind = 0; kind < kBallKinds; ++kind)
        for (int n = 0; n < customCounts[kind] && slot < kBallSlots; ++n)
            balls.kind[slot++] = static_cast<i16>(kind);
    game.ballCount = static_cast<i16>(slot);
}

}  // namespace

int customBallTotal() {
    return std::accumulate(customCounts.begin(), customCounts.end(), 0);
}

void showCustomLevel() {
    WhereScope where("showCustomLevel");
    game.level = kCustomLevelNumber;
    while (true) {
        const std::string menuString = customMenuString();
        clearPage();
        printTotal();
        std::string title = "&CUSTOM LEVEL";
        const int choice = runMenu(title, menuString);
        // The right button takes a ball away, the left one adds a ball.
        const int change = pointer.mouseButtons == kRightButton ? -1 : 1;
        if (choice >= 0 && choice <= LastCountItem) changeCount(choice, change);
        // The switches flip with either button.
        if (choice == UnlimitedLivesItem)
            game.cheatFlags[Cheat::UnlimitedLives] = !game.cheatFlags[Cheat::UnlimitedLives];
        if (choice == UnlimitedStockItem)
            game.cheatFlags[Cheat::UnlimitedStock] = !game.cheatFlags[Cheat::UnlimitedStock];
        if (choice == ItemsItem) game.itemsOn = !game.itemsOn;
        if (choice == ClearAllItem) customCounts.fill(0);
        if (choice == StartGameItem) break;
        if (choice == ExitItem) {
            game.customCancelled = true;
            return;
        }
    }
    fillBallList();
    clearPage();
}

}  // namespace veldrox
