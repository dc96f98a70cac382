/*
 * Keeps waiting keys in a ring buffer, oldest first, and the latest keyboard port byte beside it.
 * Input handlers fill both; the two reading functions poll first, so a frame run by that poll can
 * deliver the very key being asked for.
 */
#include "machine/keyboard.h"

#include "machine/machine.h"
#include "machine/machine_input.h"
#include "machine/machine_state.h"

namespace veldrox {
namespace {

KeyboardState& keyboard = machine.keyboard;

void pushKey(BufferedKey key) {
    // A full buffer drops the new key, as the BIOS did.
    if (keyboard.count == kKeyBufferSize) return;
    // The write slot wraps: with head 14 and 3 keys waiting, the new key goes to slot 17 % 16 = 1.
    keyboard.buffer[(keyboard.head + keyboard.count) % kKeyBufferSize] = key;
    keyboard.count += 1;
}

}  // namespace

void keyboardTakeCharacter(std::uint8_t code) {
    pushKey({code, false});
}
void keyboardTakeExtended(std::uint8_t scanCode) {
    pushKey({scanCode, true});
}
void keyboardTakePortByte(std::uint8_t byte) {
    keyboard.portByte = byte;
}

std::string readKey() {
    notePoll();
    if (keyboard.count == 0) return {};
    const BufferedKey key = keyboard.buffer[keyboard.head];
    keyboard.head = (keyboard.head + 1) % kKeyBufferSize;
    keyboard.count -= 1;
    std::string result;
    // The leading zero byte counts towards the string's length, so an extended key is two
    // characters long.
    if (key.extended) result.push_back('\0');
    result.push_back(static_cast<char>(key.code));
    return result;
}

std::uint8_t keyboardPortByte() {
    notePoll();
    return keyboard.portByte;
}

}  // namespace veldrox
