#pragma once
// The machine's side of input_events.h: what the key buffer, the keyboard port, the
// mouse driver and the window's state do with each event that reaches them.
#include <cstdint>

namespace veldrox {

void keyboardTakeCharacter(std::uint8_t code);
void keyboardTakeExtended(std::uint8_t scanCode);
void keyboardTakePortByte(std::uint8_t byte);
void mouseTakePosition(int x, int y);
void mouseTakeButtons(int buttons);
void machineTakeWindowClosed();
void machineTakeFocusLost();

}  // namespace veldrox
