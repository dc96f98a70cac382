// A web page's names for keys and their meanings, as the key translation takes them.
#include "hosts/common/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/common/key_translation.h"

namespace veldrox {
namespace {

// Letters and the digits 1 to 9 are reached by counting from the first of their run: W is 22
// places after A, and 9 is 8 places after 1. Digit0 has a constant of its own because USB puts 0
// after 9, not before 1.
TEST(DomKeys, CodesNameTheUsbUsageOfTheirKey) {
    struct Case {
        const char* code;
        // 0 stands for no key. The near misses at the end of the table pin that the whole name
        // must match, with its case and length: "Keya", "F011" and "F1x" give 0 although each
        // begins like a proper code.
        int usage;
    };
    const Case cases[] = {
        {"KeyA", usb::A},
        {"KeyW", usb::A + 22},
        {"KeyZ", usb::Z},
        {"Digit1", usb::Digit1},
        {"Digit9", usb::Digit1 + 8},
        {"Digit0", usb::Digit0},
        {"F1", usb::F1},
        {"F2", usb::F2},
        {"F10", usb::F10},
        {"F11", usb::F11},
        {"F12", usb::F12},
        {"Enter", usb::Enter},
        {"Escape", usb::Escape},
        {"Backspace", usb::Backspace},
        {"Tab", usb::Tab},
        {"Space", usb::Space},
        {"Minus", usb::Minus},
        {"Equal", usb::Equals},
        {"Quote", usb::Apostrophe},
        {"Backquote", usb::Grave},
        {"Backslash", usb::Backslash},
        {"IntlBackslash", usb::NonUsBackslash},
        {"ArrowLeft", usb::Left},
        {"ArrowRight", usb::Right},
        {"ArrowUp", usb::Up},
        {"ArrowDown", usb::Down},
        {"Home", usb::Home},
        {"End", usb::End},
        {"Delete", usb::Delete},
        {"Insert", usb::Insert},
        {"PageUp", usb::PageUp},
        {"PageDown", usb::PageDown},
        {"Numpad0", usb::Keypad0},
        {"Numpad1", usb::Keypad1},
        {"Numpad9", usb::Keypad9},
        {"NumpadDecimal", usb::KeypadPeriod},
        {"NumpadEnter", usb::KeypadEnter},
        {"NumpadSubtract", usb::KeypadMinus},
        {"ShiftLeft", usb::LeftShift},
        {"AltLeft", usb::LeftAlt},
        {"AltRight", usb::RightAlt},
        {"ControlRight", usb::RightCtrl},
        {"MetaLeft", usb::LeftGui},
        {"OSLeft", usb::LeftGui},
        {"ContextMenu", usb::Application},
        // Names of keys the PC keyboard lacks, and names that only look like codes.
        {"", 0},
        {"Key", 0},
        {"Keya", 0},
        {"KeyAB", 0},
        {"Digit", 0},
        {"Digit10", 0},
        {"F0", 0},
        {"F13", 0},
        {"F011", 0},
        {"F1x", 0},
        {"Numpad10", 0},
        {"IntlYen", 0},
        {"MediaPlayPause", 0},
        {"Unidentified", 0},
        {"enter", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(usageOfDomCode(c.code), c.usage) << '"' << c.code << '"';
}

// Chains the two translations a key from a page goes through: name to USB usage, then usage to
// scan code. Apart from KeyA, these names are not in the table above, so a name that is not
// recognised would show up here too, provided usage 0 has no scan code.
TEST(DomKeys, EveryUsageTheCodesGiveHasAPcScanCode) {
    const char* codes[] = {"KeyA",        "KeyQ",         "Digit5",       "F7",
                           "Semicolon",   "Comma",        "Period",       "Slash",
                           "BracketLeft", "BracketRight", "CapsLock",     "ScrollLock",
                           "PrintScreen", "NumLock",      "NumpadDivide", "NumpadMultiply",
                           "NumpadAdd",   "Numpad5",      "ShiftRight",   "ControlLeft",
                           "MetaRight"};
    for (const char* code : codes) EXPECT_NE(pcScanCode(usageOfDomCode(code)), 0) << code;
}

// The keypad key's code stays the same whatever Num Lock does, and only its meaning changes:
// Numpad4 means "4" with the lock on and "ArrowLeft" with it off. Both strings are needed, since
// "ArrowLeft" from the separate arrow key must not be read as the lock being off.
TEST(DomKeys, TheKeypadTellsNumLockByWhatItsKeysMean) {
    struct Case {
        const char* code;
        const char* key;
        // True is also the answer when the key gives no evidence, as for KeyA or NumpadEnter. The
        // decimal key counts as on for a comma as well as a point, because keyboard layouts differ
        // in which one it types.
        bool numLock;
    };
    const Case cases[] = {
        {"Numpad4", "4", true},
        {"Numpad4", "ArrowLeft", false},
        {"Numpad7", "Home", false},
        {"Numpad5", "Clear", false},
        {"Numpad0", "Insert", false},
        {"NumpadDecimal", ".", true},
        {"NumpadDecimal", ",", true},
        {"NumpadDecimal", "Delete", false},
        // Keys outside the keypad's digits say nothing about it.
        {"ArrowLeft", "ArrowLeft", true},
        {"KeyA", "a", true},
        {"NumpadEnter", "Enter", true},
        {"NumpadAdd", "+", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numLockFromKey(c.code, c.key), c.numLock) << c.code << ' ' << c.key;
    }
}

// Length is judged in code points, not bytes: the emoji is four bytes and is typed, while "ab" is
// two bytes and is not. That one test also keeps out named keys such as "Enter" or "F2", whose
// names are longer than one character.
TEST(DomKeys, AKeyTypesItsMeaningWhenThatIsOneCharacter) {
    struct Case {
        std::string key;
        // Ctrl alone suppresses the text, but Ctrl together with Alt lets it through, since that
        // is how AltGr can arrive. Meta suppresses it in every combination tried, even with both
        // of the others held. Alt alone changes nothing.
        bool ctrl, alt, meta;
        // Empty when the key types nothing. A lone "\xC3" ends here too: it opens a two-byte
        // sequence whose second byte is absent, so it is no character at all.
        std::string typed;
    };
    const Case cases[] = {
        {"a", false, false, false, "a"},
        {"A", false, false, false, "A"},
        {" ", false, false, false, " "},
        {"^", false, false, false, "^"},
        {"\xC3\xA9", false, false, false, "\xC3\xA9"},                  // é
        {"\xE2\x82\xAC", false, false, false, "\xE2\x82\xAC"},          // €, dropped later
        {"\xF0\x9F\x98\x80", false, false, false, "\xF0\x9F\x98\x80"},  // an emoji
        {"a", false, true, false, "a"},
        // AltGr as Ctrl+Alt types its character.
        {"@", true, true, false, "@"},
        // Shortcuts type nothing.
        {"c", true, false, false, ""},
        {"r", false, false, true, ""},
        {"r", true, true, true, ""},
        // Named keys type nothing.
        {"Enter", false, false, false, ""},
        {"Escape", false, false, false, ""},
        {"Backspace", false, false, false, ""},
        {"Tab", false, false, false, ""},
        {"F2", false, false, false, ""},
        {"Shift", false, false, false, ""},
        {"Dead", false, false, false, ""},
        {"Unidentified", false, false, false, ""},
        {"", false, false, false, ""},
        // Control characters and broken text are never typed.
        {"\t", false, false, false, ""},
        {"\x7f", false, false, false, ""},
        {"\xC3", false, false, false, ""},
        {"ab", false, false, false, ""},
        {"e\xCC\x81", false, false, false, ""},  // e and a combining accent: two code points
    };
    for (const auto& c : cases) {
        // Turning the result into a std::string makes the comparison go by its bytes, so the
        // accented and emoji cases are checked exactly.
        EXPECT_EQ(std::string(typedText(c.key, c.ctrl, c.alt, c.meta)), c.typed)
            << '"' << c.key << "\" ctrl=" << c.ctrl << " alt=" << c.alt << " meta=" << c.meta;
    }
}

}  // namespace
}  // namespace veldrox
