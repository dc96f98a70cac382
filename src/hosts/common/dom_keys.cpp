/*
 * Translates a browser's keyboard events into the program's terms: the physical key as a USB
 * usage, the state of Num Lock, and the text typed. The first goes by the event's code, the last
 * by its key value, and Num Lock is inferred from both. The functions keep no state, so they can
 * be called in any order.
 */
#include "hosts/common/dom_keys.h"

#include <array>

#include "base/cp437.h"
#include "hosts/common/key_translation.h"

namespace veldrox {
namespace {

struct NamedKey {
    std::string_view code;
    int usage;
};

// The keys whose names do not follow a numbered pattern. The DOM calls the key
// beside Enter on ISO keyboards (#~) "Backslash" too, which is where it sits on
// a US keyboard; the PC gives both the same scan code.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {"Enter", usb::Enter},
    {"Escape", usb::Escape},
    {"Backspace", usb::Backspace},
    {"Tab", usb::Tab},
    {"Space", usb::Space},
    {"Minus", usb::Minus},
    {"Equal", usb::Equals},
    {"BracketLeft", usb::LeftBracket},
    {"BracketRight", usb::RightBracket},
    {"Backslash", usb::Backslash},
    {"Semicolon", usb::Semicolon},
    {"Quote", usb::Apostrophe},
    {"Backquote", usb::Grave},
    {"Comma", usb::Comma},
    {"Period", usb::Period},
    {"Slash", usb::Slash},
    {"CapsLock", usb::CapsLock},
    {"PrintScreen", usb::PrintScreen},
    {"ScrollLock", usb::ScrollLock},
    {"Insert", usb::Insert},
    {"Home", usb::Home},
    {"PageUp", usb::PageUp},
    {"Delete", usb::Delete},
    {"End", usb::End},
    {"PageDown", usb::PageDown},
    {"ArrowRight", usb::Right},
    {"ArrowLeft", usb::Left},
    {"ArrowDown", usb::Down},
    {"ArrowUp", usb::Up},
    {"NumLock", usb::NumLock},
    {"NumpadDivide", usb::KeypadDivide},
    {"NumpadMultiply", usb::KeypadMultiply},
    {"NumpadSubtract", usb::KeypadMinus},
    {"NumpadAdd", usb::KeypadPlus},
    {"NumpadEnter", usb::KeypadEnter},
    {"Numpad1", usb::Keypad1},
    {"Numpad2", usb::Keypad2},
    {"Numpad3", usb::Keypad3},
    {"Numpad4", usb::Keypad4},
    {"Numpad5", usb::Keypad5},
    {"Numpad6", usb::Keypad6},
    {"Numpad7", usb::Keypad7},
    {"Numpad8", usb::Keypad8},
    {"Numpad9", usb::Keypad9},
    {"Numpad0", usb::Keypad0},
    {"NumpadDecimal", usb::KeypadPeriod},
    {"IntlBackslash", usb::NonUsBackslash},
    {"ContextMenu", usb::Application},
    {"ControlLeft", usb::LeftCtrl},
    {"ShiftLeft", usb::LeftShift},
    {"AltLeft", usb::LeftAlt},
    {"MetaLeft", usb::LeftGui},
    {"OSLeft", usb::LeftGui},
    {"ControlRight", usb::RightCtrl},
    {"ShiftRight", usb::RightShift},
    {"AltRight", usb::RightAlt},
    {"MetaRight", usb::RightGui},
    {"OSRight", usb::RightGui},
    {"AltGraph", usb::RightAlt},
});

// The number after `prefix`, from `first` to `last`, or -1.
int numberAfter(std::string_view code, std::string_view prefix, int first, int last) {
    // The bare prefix is refused, as there is no number to read.
    if (!code.starts_with(prefix) || code.size() == prefix.size()) return -1;
    int n = 0;
    for (const char c : code.substr(prefix.size())) {
        // Stopping once n exceeds `last` keeps a long run of digits from overflowing: for "F130"
        // with last 12, n is 13 when the 0 comes.
        if (c < '0' || c > '9' || n > last) return -1;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused unless it is the whole number, so "Digit0" passes and "F01" does
    // not.
    if (code.size() > prefix.size() + 1 && code[prefix.size()] == '0') return -1;
    return n >= first && n <= last ? n : -1;
}

bool isKeypadCharacterKey(std::string_view code) {
    return code == "NumpadDecimal" || numberAfter(code, "Numpad", 0, 9) >= 0;
}

// Whether `text` is exactly one well-formed UTF-8 character.
bool isOneCharacter(std::string_view text) {
    // `pos` must have reached the end after one character: a name such as "Enter" leaves it at 1
    // of 5.
    std::size_t pos = 0;
    return !text.empty() && nextCodePoint(text, pos) >= 0 && pos == text.size();
}

}  // namespace

int usageOfDomCode(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return usb::A + (code[3] - 'A');
    }
    if (const int digit = numberAfter(code, "Digit", 0, 9); digit >= 0) {
        // USB numbers the digit row 1 to 9 and then 0, so 0 cannot be reached by counting up from
        // Digit1.
        return digit == 0 ? usb::Digit0 : usb::Digit1 + digit - 1;
    }
    if (const int f = numberAfter(code, "F", 1, 12); f >= 0) return usb::F1 + f - 1;
    for (const NamedKey& key : kNamedKeys) {
        if (key.code == code) return key.usage;
    }
    // 0 stands for a code that is not known here.
    return 0;
}

// A keypad digit key gives a character ("7") with Num Lock on and a name ("Home") with it off.
// Other keys tell nothing about it, and the answer for them is true.
bool numLockFromKey(std::string_view code, std::string_view key) {
    return !isKeypadCharacterKey(code) || isOneCharacter(key);
}

std::string_view typedText(std::string_view key, bool ctrl, bool alt, bool meta) {
    // Ctrl together with Alt is let through because Windows reports AltGr as both, and AltGr types
    // characters on many layouts. Names such as "Shift" are no text.
    if (meta || (ctrl && !alt) || !isOneCharacter(key)) return {};
    // Control characters come from their keys (Enter, Tab, Backspace), never as text.
    if (static_cast<unsigned char>(key[0]) < 0x20 || key == "\x7f") return {};
    return key;
}

}  // namespace veldrox
