#pragma once
// The whole mutable state of the machine, in one Machine, as the World holds the
// game's. A reset of the machine is one assignment of a fresh Machine (resetMachine),
// which then points at its new host; nothing has a second list of start values.
//
// The state groups are the machine layer's own: each file of src/machine works on
// its group through `machine`, and the layers above go through the functions of the
// machine's headers. Only what takes the program's state as a whole (the icon,
// which draws on a machine of its own and puts this one back; the tests) handles a
// Machine as a value.
#include <array>
#include <cstdint>

#include "machine/host.h"
#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/music.h"
#include "machine/palette.h"

namespace veldrox {

// The frames and the readings of the host's clock (machine.cpp).
struct FramePacing {
    // When the next frame is due, on the host's clock.
    double nextFrame = 0;
    long long frames = 0;
    int pollsSinceFrame = 0;
    // The last reading of the host's clock.
    double lastElapsed = 0;
    // A sleep the next frame spends after its wait and before it takes in input
    // (spendBeforeNextInput), and what of it the next sleepFor finds already spent.
    double sleepBeforeInput = 0;
    double sleptAhead = 0;
    // Where the last sleepFor slept to on the host's clock: a sleep that follows it
    // within the same frame starts there, so short sleeps add up as they did.
    double sleptTo = 0;
    friend bool operator==(const FramePacing&, const FramePacing&) = default;
};

// The speaker's queue as the rules see it in a frame (machine.cpp, sound.cpp): the
// count the host gave at the frame's start and the notes queued since.
struct FrameNotes {
    int atStart = 0;
    int queued = 0;
    friend bool operator==(const FrameNotes&, const FrameNotes&) = default;
};

// What the window told (machine.cpp).
struct WindowState {
    bool closed = false;
    bool focusLost = false;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The two pages and which is drawn on and which is shown (screen.cpp), and where
// the drawing went: so a frame copies and shows only what changed.
struct ScreenState {
    std::array<Page, 2> pages{};
    int drawPage = 0;
    int shownPage = 0;
    // Where each page changed since the host last showed it.
    std::array<ChangedBoxes, 2> unshown{};
    // The page the host showed last; -1 before the first, so that it shows all of it.
    int presentedPage = -1;
    // Outside these boxes the two pages are the same.
    ChangedBoxes apart{};
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// The text cursor and colour (text.cpp).
struct TextState {
    int row = 1;
    int column = 1;
    int colour = 7;
    friend bool operator==(const TextState&, const TextState&) = default;
};

// The start-up contents of the 64 colour registers, and the colour each attribute
// shows with them and the start-up mapping (palette.cpp).
std::array<DacColour, 64> startDacColours();
AttributeColours startAttributeColours();
inline constexpr std::array<int, 16> kStartAttributeMapping = {0,  1,  2,  3,  4,  5,  20, 7,
                                                               56, 57, 58, 59, 60, 61, 62, 63};

// The palette registers, the colour registers and the colours they resolve to
// (palette.cpp).
struct PaletteState {
    std::array<int, 16> attributeRegister = kStartAttributeMapping;
    std::array<DacColour, 64> dac = startDacColours();
    AttributeColours resolved = startAttributeColours();
    friend bool operator==(const PaletteState&, const PaletteState&) = default;
};

// A waiting key: one code, or CHR$(0) and a scan code when extended is set.
struct BufferedKey {
    std::uint8_t code = 0;
    bool extended = false;
    friend bool operator==(const BufferedKey&, const BufferedKey&) = default;
};

// The key buffer and the keyboard controller's port (keyboard.cpp).
struct KeyboardState {
    std::array<BufferedKey, kKeyBufferSize> buffer{};
    int head = 0;
    int count = 0;
    std::uint8_t portByte = 0;
    friend bool operator==(const KeyboardState&, const KeyboardState&) = default;
};

// The pointer and buttons as the driver reports them (mouse_driver.cpp).
struct MouseState {
    int x = kScreenWidth / 2;
    int y = kScreenHeight / 2;
    int buttons = 0;
    int presses = 0;
    friend bool operator==(const MouseState&, const MouseState&) = default;
};

// The random generator (clock.cpp): a 24-bit linear congruential sequence.
struct ClockState {
    std::uint32_t randomSeed = 0x50000;
    bool seedOverridden = false;
    double seedOverride = 0;
    friend bool operator==(const ClockState&, const ClockState&) = default;
};

struct Machine {
    // What the machine is joined to: its body, and what watches the input on its way
    // in (setInputTap). The tap is installed around a run, before the run's reset, so
    // a reset keeps it; the host is the one the reset is given.
    Host* host = nullptr;
    InputTap* inputTap = nullptr;
    // How the host is read (setHostReading); kept by a reset, as the tap is.
    HostReading hostReading = HostReading::OncePerFrame;

    FramePacing pacing;
    FrameNotes notes;
    WindowState window;
    ScreenState screen;
    TextState text;
    PaletteState palette;
    KeyboardState keyboard;
    MouseState mouse;
    ClockState clock;
    // The music-macro state of the speaker's tunes (sound.cpp).
    MusicState music;
    friend bool operator==(const Machine&, const Machine&) = default;
};

inline Machine machine;

}  // namespace veldrox
