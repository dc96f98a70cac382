#include "hosts/windows/scan_codes.h"

#include <array>
#include <cstdint>

#include "hosts/common/key_translation.h"

namespace veldrox {
namespace {

// The keys the PC keyboard sends behind an E0 prefix: the grey cursor block, the
// keypad's Enter and divide key, the right Ctrl and Alt, the Windows keys and the
// menu key, and Print Screen.
constexpr std::array kExtendedKeys{
    usb::Insert,    usb::Home,     usb::PageUp,  usb::Delete,   usb::End,         usb::PageDown,
    usb::Right,     usb::Left,     usb::Down,    usb::Up,       usb::KeypadEnter, usb::KeypadDivide,
    usb::RightCtrl, usb::RightAlt, usb::LeftGui, usb::RightGui, usb::Application, usb::PrintScreen,
};

bool isExtended(int usage) {
    for (const int key : kExtendedKeys)
        if (key == usage) return true;
    return false;
}

// The usage for each scan code, without and with the E0 prefix: the key
// translation's own table read backwards, so the two never disagree.
struct ScanTable {
    std::array<std::array<std::uint8_t, 128>, 2> usage{};
};

ScanTable makeScanTable() {
    ScanTable table;
    constexpr int kLastUsage = usb::RightGui;
    for (int usage = kLastUsage; usage >= usb::A; --usage) {
        const int code = pcScanCode(usage);
        if (code <= 0 || code >= 128) continue;
        auto& slot = table.usage[isExtended(usage) ? 1 : 0][static_cast<std::size_t>(code)];
        // The lowest usage of a code wins: the main block's key before a keypad one.
        slot = static_cast<std::uint8_t>(usage);
    }
    return table;
}

}  // namespace

int usageFromScanCode(int scanCode, bool extended) {
    static const ScanTable table = makeScanTable();
    if (scanCode <= 0 || scanCode >= 128) return 0;
    return table.usage[extended ? 1 : 0][static_cast<std::size_t>(scanCode)];
}

}  // namespace veldrox
