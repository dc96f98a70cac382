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

// Building on `FreshProgram` and reading the game's own key buffer and port lets these tests check
// what the game would receive, not just what the translation returns.
class KeyTranslation : public FreshProgram {
  protected:
    // Takes keys until `readKey` gives an empty string, so the buffer is left empty and the next
    // check sees only its own keys. Keys that begin with a zero byte do not end the loop, as their
    // strings are two bytes long.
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
        // Two-byte keys are built with an explicit length, because a plain literal would stop at
        // the leading zero and become "", which here means that nothing is typed. In the ones
        // spelled out, the second byte is the scan code: ';' is 59 for F1 and 'H' is 72 for Up.
        std::string typed;  // "" when the key types nothing by itself
        // The scan code seen at the port when the key goes down. Different keys may share one:
        // Enter and the keypad's Enter both give 28, Left and the keypad's 4 both give 75.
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
        // The port changes even for keys that put nothing in the buffer, such as letters or Shift,
        // so it is checked for every case before the typed keys.
        EXPECT_EQ(keyboardPortByte(), c.port) << c.usage;
        const auto keys = waitingKeys();
        if (c.typed.empty()) {
            EXPECT_TRUE(keys.empty()) << c.usage;
        } else {
            // Stops the test unless exactly one key waits, since `keys[0]` on an empty list would
            // be undefined.
            ASSERT_EQ(keys.size(), 1u) << c.usage;
            EXPECT_EQ(keys[0], c.typed) << c.usage;
        }
        // Letting go adds 128 to the code at the port, so Escape goes from 1 to 129, and must put
        // nothing more in the buffer.
        hostKey(c.usage, false, c.numLock);
        EXPECT_EQ(keyboardPortByte(), c.port + 128) << c.usage;
        EXPECT_TRUE(waitingKeys().empty()) << c.usage;
    }
}

TEST_F(KeyTranslation, AHeldKeyRepeatsAndKeysThePcLacksLeaveThePortAlone) {
    // A second press with no release between is how a repeat arrives, and each one types the key
    // again.
    hostKey(usb::Left, true, false);
    hostKey(usb::Left, true, false);
    EXPECT_EQ(waitingKeys(), (std::vector<std::string>{kKeyLeft, kKeyLeft}));
    // 0, a negative number and one far too large must all be ignored before any table is indexed.
    // The port still shows 75 from the Left key, which proves that nothing was written to it.
    hostKey(0, true, false);
    hostKey(-5, true, false);
    hostKey(5000, true, false);
    EXPECT_EQ(keyboardPortByte(), 75);
    EXPECT_TRUE(waitingKeys().empty());
}

TEST_F(KeyTranslation, TextTypesItsCodePageCharactersAndDropsTheRest) {
    struct Case {
        const char* utf8;
        // One string for each character, as code page bytes rather than UTF-8: é goes in as two
        // bytes and comes out as the single byte \x82.
        std::vector<std::string> keys;
    };
    // In the malformed case the literal is split in pieces because a, b and c are hex digits and
    // would otherwise be swallowed by the escape before them. Each broken sequence is dropped, but
    // the letter after it must survive.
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

// Text normally wins over the key's place: "a" on the key in the US Q position types a, not q. The
// US character steps in when the text is one character the game cannot use, as with the Russian
// letter on the W key, which types w.
TEST_F(KeyTranslation, AKeyWhoseCharacterTheGameCannotTakeTypesItsUsPlace) {
    struct Case {
        const char* what;
        const char* utf8;
        // The place of the key, counted from A or Digit1: 22 is W, 3 is D, 16 is Q, and 7 after
        // Digit1 is the 8 key. With usage 0, or a key that has no US character, there is nothing
        // to fall back on and unusable text types nothing.
        int usage;
        bool shift;
        std::vector<std::string> keys;
    };
    // Being in the code page is not enough to keep a character: the Greek delta still becomes d,
    // while é and ß stay themselves. Two characters at once are not replaced by the key's letter,
    // as they do not come from that one key.
    const Case cases[] = {
        {"Russian W", "\u0446", usb::A + 22, false, {"w"}},
        {"Russian Shift+D", "\u0412", usb::A + 3, true, {"D"}},
        {"Russian Space", " ", usb::Space, false, {" "}},
        {"Russian period key", "\u044e", usb::Period, false, {"."}},
        {"Greek W (final sigma, not in the code page)", "\u03c2", usb::A + 22, false, {"w"}},
        {"Greek D (delta, in the code page)", "\u03b4", usb::A + 3, false, {"d"}},
        {"Greek Shift+8", "*", usb::Digit1 + 7, true, {"*"}},
        {"Hebrew Shift+Equal", "\u05d0", usb::Equals, true, {"+"}},
        {"French A on the Q key", "a", usb::A + 16, false, {"a"}},
        {"French \u00e9 on the 2 key", "\u00e9", usb::Digit1 + 1, false, {"\x82"}},
        {"German \u00df", "\u00df", usb::Minus, false, {"\xe1"}},
        {"the euro sign on a key without a US character", "\u20ac", usb::NonUsBackslash, false, {}},
        {"text of an input method", "\u0446\u0443", usb::A + 22, false, {}},
        {"text with no key", "\u0446", 0, false, {}},
    };
    for (const auto& c : cases) {
        hostTypeKeyText(c.utf8, c.usage, c.shift);
        EXPECT_EQ(waitingKeys(), c.keys) << c.what;
    }
}

// `keyDown` only remembers the key and Shift; the typing happens in `text`, which uses that memory
// once. The first Russian letter becomes w, and the second, with no key of its own left, types
// nothing. Without the forgetting, later text would type a stale w.
TEST_F(KeyTranslation, TextKeysTypeTextWithTheKeyBeforeItOnly) {
    TextKeys keys;
    keys.keyDown(usb::A + 22, false);
    keys.text("\u0446");
    keys.text("\u0446");
    EXPECT_EQ(waitingKeys(), (std::vector<std::string>{"w"}));
    keys.keyDown(usb::Digit0, true);
    keys.text(")");
    EXPECT_EQ(waitingKeys(), (std::vector<std::string>{")"}));
}

TEST(UsLayout, EachKeyTypesWhatItsPlaceShowsOnAUsKeyboard) {
    struct Case {
        int usage;
        // 0 means that the key has no character here. Keypad 4 counts among those, although it can
        // show a digit.
        char plain, shifted;
    };
    const Case cases[] = {
        {usb::A, 'a', 'A'},          {usb::Z, 'z', 'Z'},
        {usb::Digit1, '1', '!'},     {usb::Digit0, '0', ')'},
        {usb::Digit1 + 7, '8', '*'}, {usb::Equals, '=', '+'},
        {usb::Backslash, '\\', '|'}, {usb::Slash, '/', '?'},
        {usb::Space, ' ', ' '},      {usb::F2, 0, 0},
        {usb::Keypad4, 0, 0},        {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usLayoutCharacter(c.usage, false), c.plain) << c.usage;
        EXPECT_EQ(usLayoutCharacter(c.usage, true), c.shifted) << c.usage;
    }
}

// Each bad sequence yields one -1 and must not take the valid character after it: the lone \xc3
// gives -1 and B is still read. The text holds characters of one, two, three and four bytes, so
// every length is covered.
TEST(Utf8, CodePointsAndMalformedSequencesAdvanceAsFarAsTheyReach) {
    const std::string text =
        "A\u00e9\u2500\xf0\x9f\x98\x80\xc3"
        "B\x80";
    std::vector<std::int32_t> points;
    // The loop has no step of its own; `nextCodePoint` moves `pos`, and has to move it by at least
    // one byte even on bad input, or the loop would never end.
    for (std::size_t pos = 0; pos < text.size();) points.push_back(nextCodePoint(text, pos));
    EXPECT_EQ(points, (std::vector<std::int32_t>{'A', 0xE9, 0x2500, 0x1F600, -1, 'B', -1}));
    // The first two bytes of the three that make U+2500. They count as one broken character, so a
    // single call returns -1 and moves `pos` to the end, 2, without reading beyond it.
    const std::string cut = "\xe2\x94";
    std::size_t pos = 0;
    EXPECT_EQ(nextCodePoint(cut, pos), -1);
    EXPECT_EQ(pos, cut.size());
}

// Who owns a key is settled when it goes down and holds until it is released, whatever Alt does
// meanwhile. So the game never gets the release of an Enter the window took, and does get the
// release of one it saw go down, even if Alt is held by then.
TEST(WindowKeysTest, AltEnterAndF11ToggleFullScreenAndStayTheWindowsUntilReleased) {
    using Use = WindowKeys::Use;
    struct Event {
        int usage;
        // `repeat` marks a further down event of a key still held. It must answer `Window` rather
        // than toggle again, or holding F11 would flip the screen back and forth.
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
        // A fresh object for each case, since some cases end with a key still down and that claim
        // would carry over into the next. Within a case the events share the object and their
        // order matters.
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
