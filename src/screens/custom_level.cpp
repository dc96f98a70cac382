/*
 * Runs the page on which the player composes a custom level. Each round turns the shared counts
 * and switches into texts, draws the total and the menu, waits for a choice and applies it to that
 * same shared state, so the next round shows the result. START GAME writes the counts out as a
 * ball list, while EXIT raises game.customCancelled instead.
 */
#include "screens/custom_level.h"

#include <numeric>
#include <string>
#include <string_view>

#include "machine/screen.h"
#include "machine/text.h"
#include "screens/menu.h"
#include "world/ball_state.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

constexpr std::array<std::string_view, kBallKinds> kCountHeads = {
    "Normal:", "Deceptive:",   "Nuke:", "Bloated:", "Swarm:",
    "Ghost:",  "Teleporting:", "Bug:",  "Homing:"};
constexpr int kRightButton = 2;
constexpr int kTotalAttr = 8;

std::string onOff(bool on) {
    return on ? "ON" : "OFF";
}

void printTotal() {
    setTextColour(kTotalAttr);
    locate(22, 3);
    printText("TOTAL BALLS:");
    printNumber(customBallTotal());
    printText("/");
    printNumber(kBallSlots, true);
}

void flip(bool& on) {
    on = !on;
}

// A click that would take a count below 0 or the total above the ball table's
// capacity leaves the count as it was.
void changeCount(int kind, int change) {
    // A reference into customCounts, so that customBallTotal below already sees the changed count.
    i16& count = customCounts[kind];
    count = static_cast<i16>(count + change);
    if (count < 0) count = 0;
    // Undoes a step of 1 that went over: with the table exactly full, a left click makes the total
    // kBallSlots + 1 and this takes it back to kBallSlots.
    if (customBallTotal() > kBallSlots) count = static_cast<i16>(count - 1);
}

// Counts set from outside the page may add up to more than the table holds: the
// list stops when the table is full.
void fillBallList() {
    // Kinds go in by number, so balls of one kind sit in neighbouring slots: counts of 2 Normal, 0
    // Deceptive and 1 Nuke give Normal, Normal, Nuke and a ballCount of 3. When the table fills
    // early, the highest-numbered kinds are the ones left out.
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

CustomLevelTexts customLevelTexts() {
    CustomLevelTexts texts;
    for (int kind = 0; kind < kBallKinds; ++kind)
        texts.counts[kind] = std::string(kCountHeads[kind]) + numberString(customCounts[kind]);
    texts.unlimitedLives = "UNLIMITED LIVES: " + onOff(game.cheatFlags[Cheat::UnlimitedLives]);
    texts.unlimitedStock =
        "UNLIMITED MAGNETS/BOOSTERS: " + onOff(game.cheatFlags[Cheat::UnlimitedStock]);
    texts.items = "ITEMS: " + onOff(game.itemsOn);
    return texts;
}

Menu<CustomLevelChoice, kCustomLevelEntries> customLevelMenu(const CustomLevelTexts& texts) {
    using enum CustomLevelAction;
    const auto& counts = texts.counts;
    // Right clicks must choose too, since showCustomLevel tells adding from taking away by the
    // button.
    return {"CUSTOM LEVEL",
            {.rightButtonChooses = true},
            {{{counts[Normal], 3, 3, {ChangeCount, Normal}},
              {counts[Deceptive], 5, 3, {ChangeCount, Deceptive}},
              {counts[Nuke], 7, 3, {ChangeCount, Nuke}},
              {counts[Bloated], 9, 3, {ChangeCount, Bloated}},
              {counts[Swarm], 11, 3, {ChangeCount, Swarm}},
              {counts[Ghost], 13, 3, {ChangeCount, Ghost}},
              {counts[Teleporting], 15, 3, {ChangeCount, Teleporting}},
              {counts[Bug], 17, 3, {ChangeCount, Bug}},
              {counts[Homing], 19, 3, {ChangeCount, Homing}},
              {texts.unlimitedLives, 3, 23, {UnlimitedLives}},
              {texts.unlimitedStock, 5, 23, {UnlimitedStock}},
              {texts.items, 7, 23, {Items}},
              {"CLEAR ALL", 21, 3, {ClearAll}},
              {"START GAME", 13, 23, {StartGame}},
              {"EXIT", 24, 3, {Exit}}}}};
}

void showCustomLevel() {
    WhereScope where("showCustomLevel");
    // Set before the choice, so the level number is 47 after EXIT as well.
    game.level = kCustomLevelNumber;
    while (true) {
        // Built anew each round and kept in a local, because the menu's entries refer to these
        // strings until runMenu returns.
        const CustomLevelTexts texts = customLevelTexts();
        clearPage();
        printTotal();
        // The menu has no Esc: it always answers a choice.
        const CustomLevelChoice choice = runMenu(customLevelMenu(texts)).value();
        switch (choice.action) {
            // Relies on pointer.mouseButtons still holding the button that made the choice when
            // runMenu returns.
            case CustomLevelAction::ChangeCount:
                // The right button takes a ball away, the left one adds a ball.
                changeCount(choice.ballKind, pointer.mouseButtons == kRightButton ? -1 : 1);
                break;
            // The switches flip with either button.
            case CustomLevelAction::UnlimitedLives:
                flip(game.cheatFlags[Cheat::UnlimitedLives]);
                break;
            case CustomLevelAction::UnlimitedStock:
                flip(game.cheatFlags[Cheat::UnlimitedStock]);
                break;
            case CustomLevelAction::Items:
                flip(game.itemsOn);
                break;
            case CustomLevelAction::ClearAll:
                // The three switches stay as set.
                customCounts.fill(0);
                break;
            case CustomLevelAction::StartGame:
                fillBallList();
                clearPage();
                return;
            case CustomLevelAction::Exit:
                // Changes made to the counts and switches are kept on this way out too.
                game.customCancelled = true;
                return;
        }
    }
}

}  // namespace veldrox
