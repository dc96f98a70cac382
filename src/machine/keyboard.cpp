#include "machine/keyboard.h"

#include <array>

#include "machine/machine.h"
#include "machine/machine_input.h"

namespace veldrox {
namespace {

// A waiting key: one code, or CHR$(0) and a scan code when extended is set.
struct BufferedKey {
    std::uint8_t code = 0;
    bool extended = false;
};

struct KeyboardState {
    std::array<BufferedKey, kKeyBufferSize> buffer{};
    int head = 0;
    int count = 0;
    std::uint8_t portByte = 0;
};
KeyboardState keyboard;

void pushKey(BufferedKey key) {
    // A full buffer drops the new key, as the BIOS did.
    if (keyboard.count == kKeyBufferSize) return;
    keyboard.buffer[(keyboard.head + keyboard.count) % kKeyBufferSize] = key;
    keyboard.count += 1;
}

}  // namespace

void resetKeyboard() {
    keyboard = KeyboardState{};
}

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
    if (key.extended) result.push_back('\0');
    result.push_back(static_cast<char>(key.code));
    return result;
}

std::uint8_t keyboardPortByte() {
    notePoll();
    return keyboard.portByte;
}

}  // namespace veldrox
