/*
 * Keys take two paths to the game. hostKey looks the usage up in a scan code table for the
 * keyboard port and types the keys that have a code but no text. Text arrives separately through
 * TextKeys or hostTypeKeyText, which choose between the character as typed and the one at the
 * key's place on a US keyboard, and ends in hostTypeText, which converts to code page 437.
 * WindowKeys only sorts keys into the window's and the game's; acting on its answer is up to the
 * caller.
 */
#include "hosts/common/key_translation.h"

#include <array>

#include "base/cp437.h"
#include "machine/input_events.h"

namespace veldrox {
namespace {

// RightGui has the highest usage named, so the table runs from 0 to 231.
constexpr int kUsages = usb::RightGui + 1;

// Filled at compile time. Usages not set here stay 0, which hostKey takes as no scan code.
constexpr std::array<std::uint8_t, kUsages> kPcScanCodes = [] {
    std::array<std::uint8_t, kUsages> pc{};
    // Ordered A to Z like the usages, while scan codes follow the rows of the keyboard: A is 0x1E,
    // B is 0x30.
    constexpr std::array<std::uint8_t, 26> letters = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) pc[usb::A + i] = letters[i];
    // Both numberings put 0 after 9, so Digit1 gives 0x02 and Digit0 gives 0x0B.
    for (int i = 0; i < 10; ++i) pc[usb::Digit1 + i] = static_cast<std::uint8_t>(0x02 + i);
    for (int i = 0; i < 10; ++i) pc[usb::F1 + i] = static_cast<std::uint8_t>(0x3B + i);
    pc[usb::F11] = 0x57;
    pc[usb::F12] = 0x58;
    pc[usb::Escape] = 0x01;
    pc[usb::Minus] = 0x0C;
    pc[usb::Equals] = 0x0D;
    pc[usb::Backspace] = 0x0E;
    pc[usb::Tab] = 0x0F;
    pc[usb::LeftBracket] = 0x1A;
    pc[usb::RightBracket] = 0x1B;
    pc[usb::Enter] = 0x1C;
    pc[usb::KeypadEnter] = 0x1C;
    pc[usb::LeftCtrl] = 0x1D;
    pc[usb::RightCtrl] = 0x1D;
    pc[usb::Semicolon] = 0x27;
    pc[usb::Apostrophe] = 0x28;
    pc[usb::Grave] = 0x29;
    pc[usb::LeftShift] = 0x2A;
    pc[usb::Backslash] = 0x2B;
    pc[usb::NonUsHash] = 0x2B;
    pc[usb::Comma] = 0x33;
    pc[usb::Period] = 0x34;
    pc[usb::Slash] = 0x35;
    pc[usb::KeypadDivide] = 0x35;
    pc[usb::RightShift] = 0x36;
    pc[usb::KeypadMultiply] = 0x37;
    pc[usb::PrintScreen] = 0x37;
    pc[usb::LeftAlt] = 0x38;
    pc[usb::RightAlt] = 0x38;
    pc[usb::Space] = 0x39;
    pc[usb::CapsLock] = 0x3A;
    pc[usb::NumLock] = 0x45;
    pc[usb::ScrollLock] = 0x46;
    // A keypad key and its cursor key share one scan code, so Num Lock changes only what
    // extendedScanCode types, not the byte at the port.
    pc[usb::Keypad7] = pc[usb::Home] = 0x47;
    pc[usb::Keypad8] = pc[usb::Up] = 0x48;
    pc[usb::Keypad9] = pc[usb::PageUp] = 0x49;
    pc[usb::KeypadMinus] = 0x4A;
    pc[usb::Keypad4] = pc[usb::Left] = 0x4B;
    pc[usb::Keypad5] = 0x4C;
    pc[usb::Keypad6] = pc[usb::Right] = 0x4D;
    pc[usb::KeypadPlus] = 0x4E;
    pc[usb::Keypad1] = pc[usb::End] = 0x4F;
    pc[usb::Keypad2] = pc[usb::Down] = 0x50;
    pc[usb::Keypad3] = pc[usb::PageDown] = 0x51;
    pc[usb::Keypad0] = pc[usb::Insert] = 0x52;
    pc[usb::KeypadPeriod] = pc[usb::Delete] = 0x53;
    pc[usb::NonUsBackslash] = 0x56;
    pc[usb::LeftGui] = 0x5B;
    pc[usb::RightGui] = 0x5C;
    pc[usb::Application] = 0x5D;
    return pc;
}();

// The character of a key that has one but types no text; 0 for other keys.
std::uint8_t controlCharacter(int usage) {
    switch (usage) {
        case usb::Escape:
            return 27;
        case usb::Enter:
        case usb::KeypadEnter:
            return 13;
        case usb::Backspace:
            return 8;
        case usb::Tab:
            return 9;
        default:
            return 0;
    }
}

// The scan code a key without a character types after CHR$(0); 0 for other keys.
// The keypad's digit keys move the cursor while Num Lock is off, as on the PC.
std::uint8_t extendedScanCode(int usage, bool numLock) {
    // These range tests rely on the usages being consecutive: F1 to F12 are 58 to 69, Insert to Up
    // 73 to 82.
    const bool functionKey = usage >= usb::F1 && usage <= usb::F12;
    const bool cursorKey = usage >= usb::Insert && usage <= usb::Up;
    // Keypad5 lies inside the range but moves no cursor, so it is left out.
    const bool keypadCursorKey =
        !numLock && ((usage >= usb::Keypad1 && usage <= usb::Keypad0 && usage != usb::Keypad5) ||
                     usage == usb::KeypadPeriod);
    return functionKey || cursorKey || keypadCursorKey ? pcScanCode(usage) : 0;
}

struct PlaceCharacters {
    int usage;
    char plain;
    char shifted;
};

// The keys of a US keyboard that type a sign, and what they type.
constexpr auto kUsSigns = std::to_array<PlaceCharacters>({
    {usb::Space, ' ', ' '},
    {usb::Minus, '-', '_'},
    {usb::Equals, '=', '+'},
    {usb::LeftBracket, '[', '{'},
    {usb::RightBracket, ']', '}'},
    {usb::Backslash, '\\', '|'},
    {usb::NonUsHash, '\\', '|'},
    {usb::Semicolon, ';', ':'},
    {usb::Apostrophe, '\'', '"'},
    {usb::Grave, '`', '~'},
    {usb::Comma, ',', '<'},
    {usb::Period, '.', '>'},
    {usb::Slash, '/', '?'},
});

// Shift and the digits on a US keyboard, 1 to 0.
constexpr std::string_view kUsShiftedDigits = "!@#$%^&*()";

// Whether a typed character goes to the game as it is: code page 437 has it, and it
// is no letter of the Greek, Cyrillic or later scripts (U+0370 to U+1FFF; the Latin
// letters and accents lie below, the signs and box drawing above).
bool takenAsTyped(char32_t c) {
    // The range is tested before look-alikes are replaced: Greek beta (U+03B2) is refused here
    // although typedCharacterCode knows it, while the ohm sign (U+2126) passes.
    return (c < U'\u0370' || c >= U'\u2000') && typedCharacterCode(c) > 0;
}

}  // namespace

// The bounds check lets callers pass any number, including a usage beyond the table.
std::uint8_t pcScanCode(int usage) {
    return usage >= 0 && usage < kUsages ? kPcScanCodes[usage] : 0;
}

void hostKey(int usage, bool down, bool numLock) {
    if (const std::uint8_t pc = pcScanCode(usage)) {
        // The top bit marks a release: A sends 0x1E going down and 0x9E coming up.
        hostKeyboardByte(down ? pc : static_cast<std::uint8_t>(pc | 0x80));
    }
    // Typing happens on the way down only; repeats come through here too and type again.
    if (!down) return;
    if (const std::uint8_t c = controlCharacter(usage)) {
        hostTypeCharacter(c);
    } else if (const std::uint8_t extended = extendedScanCode(usage, numLock)) {
        hostTypeExtended(extended);
    }
}

WindowKeys::Use WindowKeys::key(int usage, bool down, bool repeat, bool altHeld) {
    const bool press = down && !repeat;
    if (usage == usb::F11) return press ? Use::ToggleFullScreen : Use::Window;
    if (usage != usb::Enter && usage != usb::KeypadEnter) return Use::Game;
    // Whether an Enter is the window's is settled when it goes down.
    if (press) enterIsWindows_ = altHeld;
    // Alt no longer matters after the press: letting go of it before Enter still leaves the
    // repeats and the release with the window.
    if (!enterIsWindows_) return Use::Game;
    // Cleared only after the test above, so this release itself still counts as the window's.
    if (!down) enterIsWindows_ = false;
    return press ? Use::ToggleFullScreen : Use::Window;
}

int typedCharacterCode(char32_t c) {
    if (c == U'\u03B2') c = U'\u00DF';
    if (c == U'\u03BC') c = U'\u00B5';
    if (c == U'\u2126') c = U'\u03A9';
    return unicodeToCp437(c);
}

void hostTypeText(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        // nextCodePoint moves pos forward, which is what ends the loop; a negative result marks
        // malformed bytes.
        const std::int32_t c = nextCodePoint(utf8, pos);
        const int code = c < 0 ? -1 : typedCharacterCode(static_cast<char32_t>(c));
        if (code > 0) hostTypeCharacter(static_cast<std::uint8_t>(code));
    }
}

char usLayoutCharacter(int usage, bool shift) {
    if (usage >= usb::A && usage <= usb::Z) {
        return static_cast<char>((shift ? 'A' : 'a') + (usage - usb::A));
    }
    if (usage >= usb::Digit1 && usage <= usb::Digit0) {
        const int index = usage - usb::Digit1;
        // Digit0 has index 9, which picks ')' with Shift, but '1' + 9 would be ':', so the plain 0
        // needs its own case.
        return shift                  ? kUsShiftedDigits[index]
               : usage == usb::Digit0 ? '0'
                                      : static_cast<char>('1' + index);
    }
    for (const PlaceCharacters& key : kUsSigns) {
        if (key.usage == usage) return shift ? key.shifted : key.plain;
    }
    return 0;
}

void hostTypeKeyText(std::string_view utf8, int usage, bool shift) {
    std::size_t pos = 0;
    const std::int32_t c = utf8.empty() ? -1 : nextCodePoint(utf8, pos);
    // True only if the first code point uses up the whole text, so an input method's word never
    // turns into a single US character.
    const bool oneCharacter = c >= 0 && pos == utf8.size();
    const char placed = usLayoutCharacter(usage, shift);
    // On a Russian layout the A key gives U+0444, which is refused, so 'a' is typed; U+00E9 from a
    // French layout passes as it is. With usage 0 there is no placed character, and the text goes
    // to hostTypeText.
    if (oneCharacter && placed != 0 && !takenAsTyped(static_cast<char32_t>(c))) {
        hostTypeCharacter(static_cast<std::uint8_t>(placed));
        return;
    }
    hostTypeText(utf8);
}

// Must come before the text it belongs to; a later key down replaces the pair.
void TextKeys::keyDown(int usage, bool shift) {
    usage_ = usage;
    shift_ = shift;
}

void TextKeys::text(std::string_view utf8) {
    hostTypeKeyText(utf8, usage_, shift_);
    // Usage 0 has no US character, so the shift state left behind has no effect until the next
    // keyDown.
    usage_ = 0;
}

}  // namespace veldrox
