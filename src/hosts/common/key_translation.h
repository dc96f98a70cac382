#pragma once
// How a modern keyboard reaches the PC's key buffer and keyboard port. Keys are
// named by their USB HID usage, the numbering SDL's scan codes follow, so nothing
// here needs a window system's header and all of it can be tested.
#include <cstdint>
#include <string_view>

namespace veldrox {

// The USB HID usages of the keys the PC keyboard has.
namespace usb {
inline constexpr int A = 4, Z = 29, Digit1 = 30, Digit0 = 39;
inline constexpr int Enter = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44, Minus = 45,
                     Equals = 46, LeftBracket = 47, RightBracket = 48, Backslash = 49,
                     NonUsHash = 50, Semicolon = 51, Apostrophe = 52, Grave = 53, Comma = 54,
                     Period = 55, Slash = 56, CapsLock = 57;
inline constexpr int F1 = 58, F2 = 59, F3 = 60, F4 = 61, F5 = 62, F6 = 63, F7 = 64, F8 = 65,
                     F9 = 66, F10 = 67, F11 = 68, F12 = 69;
inline constexpr int PrintScreen = 70, ScrollLock = 71, Insert = 73, Home = 74, PageUp = 75,
                     Delete = 76, End = 77, PageDown = 78, Right = 79, Left = 80, Down = 81,
                     Up = 82;
inline constexpr int NumLock = 83, KeypadDivide = 84, KeypadMultiply = 85, KeypadMinus = 86,
                     KeypadPlus = 87, KeypadEnter = 88, Keypad1 = 89, Keypad2 = 90, Keypad3 = 91,
                     Keypad4 = 92, Keypad5 = 93, Keypad6 = 94, Keypad7 = 95, Keypad8 = 96,
                     Keypad9 = 97, Keypad0 = 98, KeypadPeriod = 99;
inline constexpr int NonUsBackslash = 100, Application = 101;
inline constexpr int LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, LeftGui = 227, RightCtrl = 228,
                     RightShift = 229, RightAlt = 230, RightGui = 231;
}  // namespace usb

// The PC keyboard's (set 1) scan code of a key; 0 for keys the PC keyboard lacks.
// Keys that the PC sends behind an E0 prefix (arrows, the keypad's Enter, the right
// Ctrl) give their second byte.
std::uint8_t pcScanCode(int usage);

// A key going down (or repeating) or up. The keyboard port shows its scan code, +128
// on release; a press of a key with a code but no text (Esc, Enter, Backspace, Tab)
// types that code, and one of a key without a character (F1-F12, the cursor keys, and
// the keypad's while Num Lock is off) types CHR$(0) and its scan code. Characters come
// from the text the keys type, through hostTypeText.
void hostKey(int usage, bool down, bool numLock);

// The keys the window keeps for itself: Alt+Enter (either Enter key) and F11 toggle
// full screen. Such a key stays the window's until it is released, so the game sees
// neither its press, nor its repeats, nor its release.
class WindowKeys {
  public:
    enum class Use { Game, Window, ToggleFullScreen };
    // A key going down (repeat: held down) or up, with an Alt key held or not.
    Use key(int usage, bool down, bool repeat, bool altHeld);

  private:
    bool enterIsWindows_ = false;
};

// The code page 437 code of a typed character, or -1 when the code page has none.
// Some keyboards type a look-alike of a letter the code page has: Greek beta for the
// sharp s, Greek mu for the micro sign, the ohm sign for omega.
int typedCharacterCode(char32_t c);

// Types each character of UTF-8 text that code page 437 has; the others and malformed
// bytes are dropped.
void hostTypeText(std::string_view utf8);

// The character a key's place types on a US keyboard, with Shift held or not: 'w'
// or 'W' for the key W, '8' or '*' for the key 8; 0 for a key that types none.
char usLayoutCharacter(int usage, bool shift);

// Types the text a key gave. The control keys are letters, digits, a few signs and
// the blank, as the control set-up shows them: a key whose character the game
// cannot take as typed (one code page 437 lacks, or a letter of a script other than
// Latin, as every letter of a Russian or Greek layout is) types the character of
// its place on a US keyboard instead, so the turbo and magnet keys are where they
// are on any layout. Latin layouts type what their keys show, accents included, so
// a name is typed as it is spelt; text of more than one character (an input
// method's) is typed as it is.
void hostTypeKeyText(std::string_view utf8, int usage, bool shift);

// Pairs the text of a window's text input with the key that typed it: the text
// comes as an event of its own after the key's.
class TextKeys {
  public:
    void keyDown(int usage, bool shift);
    // Types the text with the key that went down last, which it then forgets: text
    // that follows no key (an input method's, a pasted word) is typed as it is.
    void text(std::string_view utf8);

  private:
    int usage_ = 0;
    bool shift_ = false;
};

}  // namespace veldrox
