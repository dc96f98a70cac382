// The menu widget under any title and menu string: the title's first line, the
// menu string's the second, and then three bytes a frame for the pointer, the
// buttons and a key. Every choice is an item of the menu (or Esc where allowed),
// and nothing is drawn or read outside the page.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "screens/menu.h"

namespace {

using namespace veldrox;

constexpr int kMostFrames = 64;

// One frame's input from three bytes: x, y, and buttons (low two bits) with a key.
void takeFrame(const std::uint8_t* frame) {
    hostMouseMoved(frame[0] * 5 / 2, frame[1] * 11 / 8);
    hostMouseButtons(frame[2] & 3);
    switch (frame[2] >> 2 & 7) {
        case 4:
            hostTypeCharacter(27);
            break;
        case 5:
            hostTypeExtended(scan::F2);
            break;
        case 6:
            hostTypeExtended(scan::F5);
            break;
        case 7:
            hostTypeCharacter(static_cast<std::uint8_t>(frame[2] >> 5 | 0x40));
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto lines = fuzz::linesOf(data, size);
    const std::string title = lines[0];
    const std::string menu = lines.size() > 1 ? lines[1] : "";
    // The frames' bytes follow the second line end.
    std::size_t at = title.size() + 1 + (lines.size() > 1 ? menu.size() + 1 : 0);
    auto host = fuzz::freshProgram();
    selectPages(1, 0);
    int frames = 0;
    host->onFrame = [&] {
        if (at + 3 > size || ++frames > kMostFrames) {
            hostWindowClosed();
            return;
        }
        takeFrame(data + at);
        at += 3;
    };
    MenuItems items;
    const int count = parseMenuString(menu, items);
    if (count < 0 || count > kMaxMenuItems) fuzz::fault("the number of items");
    std::string stripped = title;
    const MenuFlags flags = takeTitleFlags(stripped);
    try {
        while (true) {
            std::string shown = title;
            const int choice = runMenu(shown, menu);
            if (shown != stripped) fuzz::fault("the title's flags were taken otherwise");
            if (choice == -1 && !flags.escapeCloses) fuzz::fault("Esc closed a menu without ~");
            if (choice < -1 || choice >= count) fuzz::fault("a choice that is no item");
        }
    } catch (const WindowClosed&) {
    }
    return 0;
}
