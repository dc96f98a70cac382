#pragma once
// The seam between the machine model and the outside world. A host gives the
// machine a body: a window or a virtual screen, a clock, input and a speaker.
// Everything a host needs from the machine comes through these calls and the
// host-facing input functions of input_events.h.
#include <array>
#include <cstdint>

#include "machine/changed_boxes.h"

namespace veldrox {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kPagePixels = kScreenWidth * kScreenHeight;

// One attribute (0-15) a pixel, row after row from the top left.
using Page = std::array<std::uint8_t, kPagePixels>;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of each of the 16 attributes, resolved through the palette.
using AttributeColours = std::array<Rgb, 16>;

// One note for the speaker. A rest has hz 0. The speaker sounds the note for
// soundSeconds and is silent for the rest of seconds (articulation).
struct Note {
    double hz = 0;
    double seconds = 0;
    double soundSeconds = 0;
};

class Host {
  public:
    // A host that goes takes itself out of the machine (machine.cpp), which is then
    // without a host until its next reset: it never points at a host that is gone.
    virtual ~Host();
    // Seconds since the program started, from the host's clock (virtual or real).
    virtual double elapsed() = 0;
    // Local time of day at program start, in seconds since midnight.
    virtual double startTimeOfDay() = 0;
    // Wait until elapsed() reaches t; returns at once when it already has.
    virtual void sleepUntil(double t) = 0;
    // Show a page with the given attribute colours. Outside `changed` the page is as
    // it was when this host last showed it, in the same colours: a host that keeps
    // its picture draws only those boxes and the places the new colours show.
    virtual void present(const Page& page, const AttributeColours& colours,
                         const ChangedBoxes& changed) = 0;
    // Hand over the input that arrived since the last call (input_events.h).
    virtual void pumpInput() = 0;
    // Queue a note behind the notes already queued.
    virtual void queueNote(const Note& note) = 0;
    // Notes queued or still sounding.
    virtual int pendingNotes() = 0;
    // The window's title, for a replay to name its keys and speed in; a host without a
    // title bar shows nothing.
    virtual void showTitle(const char* /*title*/) {}
};

}  // namespace veldrox
