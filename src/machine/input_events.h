#pragma once
// What a host tells the machine about the outside world, from inside pumpInput().
#include <cstdint>
#include <string_view>

namespace veldrox {

// A key with a character: its code page 437 code.
void hostTypeCharacter(std::uint8_t code);
// A key without a character: the two-character code CHR$(0) + scan code.
void hostTypeExtended(std::uint8_t scanCode);
// The keyboard controller's byte: the scan code on a press, +128 on release.
void hostKeyboardByte(std::uint8_t byte);
// The pointer over the picture, in screen pixels; held to the screen's edges.
void hostMouseMoved(int x, int y);
// Button bits: 1 left, 2 right.
void hostMouseButtons(int buttons);
// The window was closed; the next frame unwinds the program.
void hostWindowClosed();
// The window lost the focus or was minimised; play opens its pause screen.
void hostFocusLost();

// Each of the calls above as one value, for whatever watches the input on its way.
struct InputEvent {
    enum class Kind : std::uint8_t {
        Character,
        Extended,
        KeyboardByte,
        MouseMoved,
        MouseButtons,
        WindowClosed,
        FocusLost,
    };
    Kind kind = Kind::Character;
    // The code, the scan code, the byte, the button bits or the pointer's x.
    int value = 0;
    // The pointer's y.
    int y = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Sees every event the host hands over before the machine takes it in: a recording
// keeps each one, a replay keeps the player's own input from the game.
class InputTap {
  public:
    // A tap that goes takes itself out of the machine, as a host does.
    virtual ~InputTap();
    // Whether the machine takes the event in.
    virtual bool pass(const InputEvent& event) = 0;
};

// From now on every host call above goes through `tap` (nullptr: straight to the
// machine), until another is installed or the tap goes; resetMachine leaves it as
// it is.
void setInputTap(InputTap* tap);

// Hands an event to the machine past the tap: the replay's recorded input.
void deliverInput(const InputEvent& event);

// PC scan codes the game's keys use.
namespace scan {
inline constexpr std::uint8_t Escape = 1, Backspace = 14, Tab = 15, Enter = 28, Space = 57;
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                              F8 = 66, F9 = 67, F10 = 68, F11 = 87, F12 = 88;
inline constexpr std::uint8_t Home = 71, Up = 72, Left = 75, Right = 77, End = 79, Down = 80,
                              Insert = 82, Delete = 83;
}  // namespace scan

}  // namespace veldrox
