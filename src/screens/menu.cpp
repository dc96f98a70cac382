#include "screens/menu.h"

#include <algorithm>
#include <string>

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/status_bar.h"
#include "screens/text_cells.h"
#include "world/delay_mouse.h"
#include "world/timed_step.h"
#include "world/where.h"
#include "world/world.h"

namespace veldrox {
namespace {

constexpr int kPrintEverything = -2;
constexpr int kNoItem = -1;
constexpr int kTitleAttr = 8;
constexpr int kItemAttr = 8;
constexpr int kPointedItemAttr = 7;
constexpr int kPointerAttr = 9;
// The pointer's save buffer reaches this far up and left of its centre.
constexpr int kPointerReach = 5;
constexpr float kPointerFlickerSeconds = 0.1f;
constexpr float kRepeatStartSeconds = 0.7f;
constexpr float kRepeatSeconds = 0.1f;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

MenuRepeat& heldRepeat = world.menuRepeat;

// The pointer flickers: its half-size is chosen anew every tenth of a second.
struct PointerLook {
    bool chosen = false;
    float chosenAt = 0;
    int halfSize = 1;
};

// A repeat waits for more than its interval (or a clock gone back past midnight).
bool intervalExceeded(float now, float since, float interval) {
    return now > since + interval || now < since;
}

void holdPointerOnScreen() {
    pointer.gunX = std::clamp<i16>(pointer.gunX, 5, kScreenWidth - 6);
    pointer.gunY = std::clamp<i16>(pointer.gunY, 5, kScreenHeight - 6);
}

// In a menu the right button chooses in, a held button clicks again every tenth
// of a second once it has been down for 0.7 s; between those clicks it counts as
// up. Only a press made while the menu was armed repeats: one begun on an earlier
// screen (or released and made again since the seen press) waits for its release
// like any other.
void repeatHeldButton(bool& armed) {
    const float now = seconds();
    const int press = mouseDriverPresses();
    if (pointer.mouseButtons == 0 || heldRepeat.press != press) heldRepeat.pressSeen = false;
    if (pointer.mouseButtons != 0 && !heldRepeat.pressSeen && armed) {
        heldRepeat.pressSeen = true;
        heldRepeat.press = press;
        heldRepeat.pressStart = now;
    }
    if (!heldRepeat.pressSeen || !hasPassed(now, heldRepeat.pressStart, kRepeatStartSeconds))
        return;
    armed = true;
    if (intervalExceeded(now, heldRepeat.lastRepeat, kRepeatSeconds)) {
        heldRepeat.lastRepeat = now;
    } else {
        pointer.mouseButtons = 0;
    }
}

void toggleSound() {
    game.soundOn = game.soundOn == 0 ? 1 : 0;
    drawStatusBar(StatusMode::Update, runStatusRules(StatusMode::Update));
}

bool isUnderPointer(const MenuItem& item) {
    const int length = static_cast<int>(item.text.size());
    return cellY(item.row) <= pointer.gunY && pointer.gunY < cellY(item.row + 1) &&
           cellX(item.column) <= pointer.gunX && pointer.gunX <= cellX(item.column + length);
}

void printItem(const MenuItem& item, int attr) {
    locate(item.row, item.column);
    setTextColour(attr);
    printText(item.text);
}

// Finds the item under the pointer (a later item wins) and prints the items
// whose highlight changed since the last frame, or all of them on the first.
int pointAndPrintItems(std::span<const MenuItem> shown, int previous) {
    int pointed = kNoItem;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const bool under = isUnderPointer(shown[i]);
        if (under) pointed = i;
        const bool changed = pointed != previous && (i == pointed || i == previous);
        if (previous == kPrintEverything || changed)
            printItem(shown[i], under ? kPointedItemAttr : kItemAttr);
    }
    return pointed;
}

void flickerPointer(PointerLook& look) {
    const float now = seconds();
    if (look.chosen && !hasPassed(now, look.chosenAt, kPointerFlickerSeconds)) return;
    look.chosen = true;
    look.chosenAt = now;
    look.halfSize = 1 + randomBelow(4);
}

// Draws the pointer, shows the page, and puts back what the pointer covered so
// that it never stays on the drawing page.
void showPageWithPointer(int s, Image& saved) {
    const int x = pointer.gunX, y = pointer.gunY;
    captureImage(x - kPointerReach, y - kPointerReach, x + s, y + s, saved);
    if (pointer.mouseButtons == kLeftButton) {
        fillBox(x - s, y - s, x + s, y + s, kPointerAttr);
    } else {
        drawBox(x - s, y - s, x + s, y + s, kPointerAttr);
    }
    showDrawingPage();
    putImage(x - kPointerReach, y - kPointerReach, saved, PutMode::Pset);
}

bool isChoice(const MenuKeys& keys) {
    return pointer.mouseButtons == kLeftButton ||
           (keys.rightButtonChooses && pointer.mouseButtons == kRightButton);
}

}  // namespace

int chooseMenuItem(std::string_view title, const MenuKeys& keys, std::span<const MenuItem> shown) {
    WhereScope where("runMenu");
    locate(1, 1);
    setTextColour(kTitleAttr);
    printText(title, true);

    const bool f5Chooses = keys.f5ChoosesFirst && !shown.empty();
    int previous = kPrintEverything;
    bool armed = false;
    PointerLook look;
    Image saved;
    while (true) {
        readMouse(pointer.gunX, pointer.gunY, pointer.mouseButtons);
        holdPointerOnScreen();
        // A button still held from the screen before counts only once released.
        if (!armed && pointer.mouseButtons == 0) armed = true;
        if (keys.rightButtonChooses) repeatHeldButton(armed);
        if (!armed) pointer.mouseButtons = 0;

        const std::string key = readKey();
        if (keys.f2TogglesSound && key == kKeyF2) toggleSound();

        int pointed = pointAndPrintItems(shown, previous);
        flickerPointer(look);
        showPageWithPointer(look.halfSize, saved);

        if (f5Chooses && key == kKeyF5) {
            pointer.mouseButtons = kLeftButton;
            pointed = 0;
        }
        if (isChoice(keys) && pointed != kNoItem) return pointed;
        if (keys.escapeCloses && key == kKeyEsc) return kMenuClosed;
        previous = pointed;
    }
}

}  // namespace veldrox
