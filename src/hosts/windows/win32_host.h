#pragma once
// The game's host on Windows: a window of the Win32 API and the speaker through
// waveOut. Nothing here needs a Windows header; the Win32 types stay inside the
// win32_*.cpp files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/speaker_rest.h"
#include "machine/host.h"

namespace veldrox {

// Draws the window's icon at size x size pixels, three bytes (red, green, blue) each.
using IconPainter = std::vector<std::uint8_t> (*)(int size);

// Opens the window, with icons of the sizes Windows asks for drawn by `icon`, and
// the sound. On failure returns nullptr and sets `error` to a one-line message.
std::unique_ptr<Host> makeWin32Host(std::string& error, IconPainter icon);

class Speaker;
class NoteSchedule;

// The speaker through waveOut (win32_audio.cpp) on a thread of its own or, when
// there is no sound device, a schedule on which notes still take their time.
class Win32Sound {
  public:
    Win32Sound();
    ~Win32Sound();
    Win32Sound(const Win32Sound&) = delete;
    Win32Sound& operator=(const Win32Sound&) = delete;

    // `now` is the host's elapsed time, which the silent schedule runs on.
    void queue(const Note& note, double now);
    int pending(double now);
    // As the game waits for a frame: lets the sound's thread rest once the speaker
    // has been quiet for a moment.
    void restIfQuiet(double now);

  private:
    struct Device;
    SpeakerRest rest_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<NoteSchedule> silence_;
};

}  // namespace veldrox
