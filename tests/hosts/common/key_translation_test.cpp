// Keys and typed text of a modern keyboard as the game's key buffer and port see them.
#include "hosts/common/key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "machine/keyboard.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

class KeyTranslation : public FreshProgram {
  protected:
    std::vector<std::string> waitingKeys() {
        std::vector<std::string> keys;
        for (std::string key = readKey(); !key.empty(); key = readKey()) keys.push_back(key);
        return keys;
    }
};

TEST_F(KeyTranslation, KeysWithoutTextTypeTheirCodes) {
    struct Case {
        int usage;
        bool numLock;
        std::string typed;  // "" when the key types nothing by itself
        int port;
    };
    const Case cases[] = {
        {usb::Escape, false, kKeyEsc, 1},
        {usb::Enter, false, kKeyEnter, 28},
        {usb::KeypadEnter, true, kKeyEnter, 28},
        {usb::Backspace, false, kKeyBackspace, 14},
        {usb::Tab, false, "\t", 15},
        {usb::F1, false, std::string("\0;", 2), 59},
        {usb::F2, false, kKeyF2, 60},
        {usb::F5, false, kKeyF5, 63},
        {usb::F10, false, std::string("\0D", 2), 68},
        {usb::F11, false, std::string("\0W", 2), 87},
        {usb::F12, false, std::string("\0X", 2), 88},
        {usb::Left, true, kKeyLeft, 75},
        {usb::Right, true, kKeyRight, 77},
        {usb::Up, false, std::string("\0H", 2), 72},
        {usb::Down, false, std::string("\0P", 2), 80},
        {usb::Home, false, kKeyHome, 71},
        {usb::End, false, kKeyEnd, 79},
        {usb::Delete, false, kKeyDelete, 83},
        {usb::Insert, false, std::string("\0R", 2), 82},
        {usb::PageUp, false, std::string("\0I", 2), 73},
        {usb::PageDown, false, std::string("\0Q", 2), 81},
        // The keypad moves the cursor while Num Lock is off; with it on its digits
        // come as text.
        {usb::Keypad4, false, kKeyLeft, 75},
        {usb::Keypad4, true, "", 75},
        {usb::Keypad7, false, kKeyHome, 71},
        {usb::KeypadPeriod, false, kKeyDelete, 83},
        {usb::Keypad5, false, "", 76},
        // Keys with a character type it through the text they send.
        {usb::A, false, "", 0x1E},
        {usb::Z, false, "", 0x2C},
        {usb::Digit1, false, "", 2},
        {usb::Digit0, false, "", 11},
        {usb::Space, false, "", 57},
        {usb::LeftShift, false, "", 0x2A},
    };
    for (const auto& c : cases) {
        hostKey(c.usage, true, c.numLock);
        EXPECT_EQ(keyboardPortByte(), c.port) << c.usage;
        const auto keys = waitingKeys();
        if (c.typed.empty()) {
            EXPECT_TRUE(keys.empty()) << c.usage;
        } else {
            ASSERT_EQ(keys.size(), 1u) << c.usage;
            EXPECT_EQ(keys[0], c.typed) << c.usage;
        }
        hostKey(c.usage, false, c.numLock);
        EXPECT_EQ(keyboardPortByte(), c.port + 128) << c.usage;
        EXPECT_TRUE(waitingKeys().empty()) << c.usage;
    }
}

TEST_F(KeyTranslation, AHeldKeyRepeatsAndKeysThePcLacksLeaveThePortAlone) {
    hostKey(usb::Left, true, false);
    hostKey(usb::Left, true, false);
    EXPECT_EQ(waitingKeys(), (std::vector<std::string>{kKeyLeft, kKeyLeft}));
    hostKey(0, true, false);
    hostKey(-5, true, false);
    hostKey(5000, true, false);
    EXPECT_EQ(keyboardPortByte(), 75);
    EXPECT_TRUE(waitingKeys().empty());
}

TEST_F(KeyTranslation, TextTypesItsCodePageCharactersAndDropsTheRest) {
    struct Case {
        const char* utf8;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"a", {"a"}},
        {" ", {" "}},
        {"@Z~", {"@", "Z", "~"}},
        {"\u00e9\u00bd\u00f1", {"\x82", "\xab", "\xa4"}},  // é ½ ñ
        {"\u00df\u03b2", {"\xe1", "\xe1"}},                // ß and the beta that looks like it
        {"\u00b5\u03bc\u2126", {"\xe6", "\xe6", "\xea"}},  // micro, mu, ohm
        {"\u20ac\u4e2d", {}},                              // not in the code page
        {"\x7f\x01", {}},                                  // control codes come as keys
        {"\xff"
         "a\xc3"
         "b\xe2\x82"
         "c\x80",
         {"a", "b", "c"}},                   // malformed bytes
        {"x\xf0\x9f\x98\x80y", {"x", "y"}},  // an emoji
    };
    for (const auto& c : cases) {
        hostTypeText(c.utf8);
        EXPECT_EQ(waitingKeys(), c.keys) << c.utf8;
    }
}

TEST(Utf8, CodePointsAndMalformedSequencesAdvanceAsFarAsTheyReach) {
    const std::string text =
        "A\u00e9\u2500\xf0\x9f\x98\x80\xc3"
        "B\x80";
    std::vector<std::int32_t> points;
    for (std::size_t pos = 0; pos < text.size();) points.push_back(nextCodePoint(text, pos));
    EXPECT_EQ(points, (std::vector<std::int32_t>{'A', 0xE9, 0x2500, 0x1F600, -1, 'B', -1}));
    const std::string cut = "\xe2\x94";
    std::size_t pos = 0;
    EXPECT_EQ(nextCodePoint(cut, pos), -1);
    EXPECT_EQ(pos, cut.size());
}

TEST(WindowKeysTest, AltEnterAndF11ToggleFullScreenAndStayTheWindowsUntilReleased) {
    using Use = WindowKeys::Use;
    struct Event {
        int usage;
        bool down, repeat, alt;
        Use use;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"F11, held and let go",
         {{usb::F11, true, false, false, Use::ToggleFullScreen},
          {usb::F11, true, true, false, Use::Window},
          {usb::F11, false, false, false, Use::Window}}},
        {"Alt+F11", {{usb::F11, true, false, true, Use::ToggleFullScreen}}},
        {"Enter alone is the game's",
         {{usb::Enter, true, false, false, Use::Game},
          {usb::Enter, true, true, false, Use::Game},
          {usb::Enter, false, false, false, Use::Game}}},
        {"Alt+Enter, the Alt let go before the Enter",
         {{usb::Enter, true, false, true, Use::ToggleFullScreen},
          {usb::Enter, true, true, true, Use::Window},
          {usb::Enter, false, false, false, Use::Window},
          {usb::Enter, true, false, false, Use::Game}}},
        {"Alt+Enter on the keypad",
         {{usb::KeypadEnter, true, false, true, Use::ToggleFullScreen},
          {usb::KeypadEnter, false, false, true, Use::Window}}},
        {"an Enter that went down alone stays the game's",
         {{usb::Enter, true, false, false, Use::Game},
          {usb::Enter, false, false, true, Use::Game}}},
        {"other keys with Alt",
         {{usb::A, true, false, true, Use::Game},
          {usb::F10, true, false, true, Use::Game},
          {usb::Escape, false, false, true, Use::Game}}},
    };
    for (const auto& c : cases) {
        WindowKeys keys;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            EXPECT_EQ(keys.key(e.usage, e.down, e.repeat, e.alt), e.use)
                << c.what << ", event " << i;
        }
    }
}

}  // namespace
}  // namespace veldrox
