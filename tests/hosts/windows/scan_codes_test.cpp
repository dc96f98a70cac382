#include "hosts/windows/scan_codes.h"

#include <gtest/gtest.h>

#include "hosts/common/key_translation.h"

namespace veldrox {
namespace {

// Windows' key messages give the set 1 scan code and whether an E0 came first;
// the keys that share a code (the cursor block and the keypad, the two Enters)
// are told apart by that flag.
TEST(ScanCodes, NameTheKeyAsItsUsbUsage) {
    struct Case {
        int scanCode;
        bool extended;
        int usage;
    };
    const Case cases[] = {
        {0x1E, false, usb::A},
        {0x2C, false, usb::Z},
        {0x02, false, usb::Digit1},
        {0x0B, false, usb::Digit0},
        {0x01, false, usb::Escape},
        {0x1C, false, usb::Enter},
        {0x1C, true, usb::KeypadEnter},
        {0x39, false, usb::Space},
        {0x3C, false, usb::F2},
        {0x3F, false, usb::F5},
        {0x57, false, usb::F11},
        {0x48, true, usb::Up},
        {0x48, false, usb::Keypad8},
        {0x53, true, usb::Delete},
        {0x53, false, usb::KeypadPeriod},
        {0x35, false, usb::Slash},
        {0x35, true, usb::KeypadDivide},
        {0x1D, false, usb::LeftCtrl},
        {0x1D, true, usb::RightCtrl},
        {0x38, true, usb::RightAlt},
        {0x2B, false, usb::Backslash},
        {0x56, false, usb::NonUsBackslash},
        {0x45, false, usb::NumLock},
        {0x11, false, usb::A + ('W' - 'A')},
        {0x20, false, usb::A + ('D' - 'A')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usageFromScanCode(c.scanCode, c.extended), c.usage)
            << std::hex << c.scanCode << (c.extended ? " E0" : "");
}

TEST(ScanCodes, EveryKnownCodeGoesBackToItself) {
    for (int extended = 0; extended < 2; ++extended) {
        for (int code = 1; code < 128; ++code) {
            const int usage = usageFromScanCode(code, extended != 0);
            if (usage != 0) {
                EXPECT_EQ(pcScanCode(usage), code) << code;
            }
        }
    }
}

TEST(ScanCodes, CodesNoKeyHasAreNothing) {
    for (const int code : {0, 0x54, 0x7F, 128, 300, -1})
        EXPECT_EQ(usageFromScanCode(code, false), 0) << code;
}

}  // namespace
}  // namespace veldrox
