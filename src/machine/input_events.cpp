/*
 * Routes what the host reports to the keyboard, mouse and window handlers. Each host call becomes
 * one InputEvent and passes the installed tap, if there is one, before it is dispatched by kind.
 * Calling deliverInput directly skips the tap, so a tap can feed events in without seeing them
 * again.
 */
#include "machine/input_events.h"

#include "machine/machine_input.h"
#include "machine/machine_state.h"

namespace veldrox {
namespace {

void handOver(const InputEvent& event) {
    // A tap that returns false swallows the event, the window's closing included; the machine's
    // state then stays as it was.
    if (machine.inputTap != nullptr && !machine.inputTap->pass(event)) return;
    deliverInput(event);
}

}  // namespace

InputTap::~InputTap() {
    // Another tap may have been installed since, and that one must stay in place.
    if (machine.inputTap == this) machine.inputTap = nullptr;
}

void setInputTap(InputTap* tap) {
    // Only the pointer is kept; the caller owns the tap and must keep it alive while installed.
    machine.inputTap = tap;
}

void deliverInput(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Character:
            // The narrowing loses nothing for events built by the host calls below, which start
            // from a byte.
            keyboardTakeCharacter(static_cast<std::uint8_t>(event.value));
            return;
        case InputEvent::Kind::Extended:
            keyboardTakeExtended(static_cast<std::uint8_t>(event.value));
            return;
        case InputEvent::Kind::KeyboardByte:
            keyboardTakePortByte(static_cast<std::uint8_t>(event.value));
            return;
        case InputEvent::Kind::MouseMoved:
            mouseTakePosition(event.value, event.y);
            return;
        case InputEvent::Kind::MouseButtons:
            mouseTakeButtons(event.value);
            return;
        case InputEvent::Kind::WindowClosed:
            machineTakeWindowClosed();
            return;
        case InputEvent::Kind::FocusLost:
            machineTakeFocusLost();
            return;
    }
}

void hostTypeCharacter(std::uint8_t code) {
    handOver({InputEvent::Kind::Character, code});
}
void hostTypeExtended(std::uint8_t scanCode) {
    handOver({InputEvent::Kind::Extended, scanCode});
}
void hostKeyboardByte(std::uint8_t byte) {
    handOver({InputEvent::Kind::KeyboardByte, byte});
}
void hostMouseMoved(int x, int y) {
    handOver({InputEvent::Kind::MouseMoved, x, y});
}
void hostMouseButtons(int buttons) {
    handOver({InputEvent::Kind::MouseButtons, buttons});
}
void hostWindowClosed() {
    handOver({InputEvent::Kind::WindowClosed});
}
void hostFocusLost() {
    handOver({InputEvent::Kind::FocusLost});
}

}  // namespace veldrox
