#pragma once
// Keys as a web page sees them. A browser names each physical key by its place on
// a US keyboard (KeyboardEvent.code: "KeyA", "Digit1", "Numpad4", "ArrowLeft") and
// tells what the key means in the player's layout (KeyboardEvent.key: "a", "é",
// "Enter", "Dead"). The first leads to the USB usage that the key translation
// works with; the second to the text the key types.
#include <string_view>

namespace veldrox {

// The USB HID usage of the key the DOM code names; 0 for keys the PC keyboard lacks.
int usageOfDomCode(std::string_view code);

// Whether Num Lock is on, as far as a key tells: a keypad digit or point that means
// a character ("4", ".", ",") was pressed with it on, one that means a cursor key
// ("ArrowLeft", "Delete") with it off. Other keys do not tell and answer true.
bool numLockFromKey(std::string_view code, std::string_view key);

// The text a key types: its meaning when that is a single character, and nothing
// for named keys ("Enter", "Shift", "Dead", "F2"). A key held with Ctrl or the
// system key types nothing either (a shortcut), unless Alt is held with Ctrl, as
// the AltGr key reports itself on some systems.
std::string_view typedText(std::string_view key, bool ctrl, bool alt, bool meta);

}  // namespace veldrox
