// The menu widget under any title, keys and entries: the title's line, a line of
// key letters (E: Esc closes, S: F2 toggles the sound, R: the right button
// chooses, F: F5 chooses the first entry), then a line per entry, "ROW COLUMN
// TEXT", up to an empty line; after it, three bytes a frame for the pointer, the
// buttons and a key. Every choice is an entry of the menu (or Esc where allowed),
// and nothing is drawn or read outside the page.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/menu.h"

namespace {

using namespace veldrox;

constexpr int kMostFrames = 64;
constexpr std::size_t kMostEntries = 24;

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

MenuKeys keysOf(std::string_view letters) {
    return {.escapeCloses = letters.find('E') != std::string_view::npos,
            .f2TogglesSound = letters.find('S') != std::string_view::npos,
            .rightButtonChooses = letters.find('R') != std::string_view::npos,
            .f5ChoosesFirst = letters.find('F') != std::string_view::npos};
}

// Reads a number off the front of `text`, 0 when there is none; the blank after it
// goes too.
int takeNumber(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) value = 0;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return value;
}

// A number taken onto 1..cells: the game's menus place their entries on the text grid.
int onGrid(int value, int cells) {
    return (value % cells + cells) % cells + 1;
}

MenuItem itemOf(std::string_view line) {
    const int row = onGrid(takeNumber(line), kTextRows);
    const int column = onGrid(takeNumber(line), kTextColumns);
    return {line, row, column};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::linesOf(data, size);
    const std::string_view title = lines[0];
    const MenuKeys keys = keysOf(lines.size() > 1 ? lines[1] : "");
    std::vector<MenuItem> entries;
    // The frames' bytes follow the empty line that ends the entries.
    std::size_t at = size;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        offset += lines[i].size() + 1;
        if (i < 2) continue;
        if (lines[i].empty()) {
            at = offset;
            break;
        }
        if (entries.size() < kMostEntries) entries.push_back(itemOf(lines[i]));
    }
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
    const int count = static_cast<int>(entries.size());
    try {
        while (true) {
            const int choice = chooseMenuItem(title, keys, entries);
            if (choice == kMenuClosed && !keys.escapeCloses)
                fuzz::fault("Esc closed a menu without it");
            if (choice < kMenuClosed || choice >= count) fuzz::fault("a choice that is no entry");
        }
    } catch (const WindowClosed&) {
    }
    return 0;
}
