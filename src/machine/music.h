#pragma once
// The music-macro language of the PC speaker: text in, notes out.
//
//   T n    tempo, quarter notes per minute, 32-255
//   L n    default note length 1/n, 1-64
//   O n    octave 0-6;  > and < one octave up or down, held within 0-6
//   A-G    a note, then + or # (sharp) or - (flat), a length n (1-64) and dots
//   P n    a rest of length 1/n, dots allowed
//   MN MS ML   sound 7/8, 3/4 or all of each note;  MB MF background / foreground
//
// Letters may be in either case and blanks are ignored everywhere. Bad text never
// stops the player: an unknown character is skipped, a command without its number
// keeps the current value (a note or rest without a length takes the L length),
// and a number out of range is held to its range.
#include <memory>
#include <string_view>
#include <type_traits>

#include "machine/host.h"

namespace veldrox {

struct MusicState {
    enum class Articulation { Normal, Staccato, Legato };
    int tempo = 120;
    int length = 4;
    int octave = 4;
    Articulation articulation = Articulation::Normal;
    bool background = false;
    friend bool operator==(const MusicState&, const MusicState&) = default;
};

// Receives each note as it is parsed; `context` is passed through untouched.
using NoteSink = void (*)(const Note& note, void* context);

// Parses `text`, updating `state` as the commands go by, and hands every note and
// rest to `sink` in order. A rest has hz 0 and soundSeconds 0.
void parseTune(std::string_view text, MusicState& state, NoteSink sink, void* context);

// The same with any callable taking a const Note&; it is called, never stored.
template <typename OnNote>
requires std::is_invocable_v<OnNote&, const Note&>
void parseTune(std::string_view text, MusicState& state, OnNote&& onNote) {
    using Callable = std::remove_reference_t<OnNote>;
    auto* callable = std::addressof(onNote);
    parseTune(
        text, state,
        [](const Note& note, void* context) { (*static_cast<Callable*>(context))(note); },
        const_cast<void*>(static_cast<const void*>(callable)));
}

// The frequency of `semitone` (0 = C ... 11 = B) in `octave`, both held to their
// ranges: A in octave 2 is 440 Hz, C in octave 4 is 1046 Hz.
int noteFrequency(int octave, int semitone);

// Seconds that a note of length 1/n lasts at `tempo`.
double noteSeconds(int tempo, int n);

}  // namespace veldrox
