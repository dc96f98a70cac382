#pragma once
// Windows names a key by the PC keyboard's (set 1) scan code and a flag for the
// keys sent behind an E0 prefix; the key translation names keys by their USB HID
// usages. This turns the one into the other, with no Windows header needed.
namespace veldrox {

// The USB HID usage of the key with that scan code (bits 16-23 of a key message's
// lParam) and E0 flag (bit 24); 0 for a key the translation does not know.
int usageFromScanCode(int scanCode, bool extended);

}  // namespace veldrox
