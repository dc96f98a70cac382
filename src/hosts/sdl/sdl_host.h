#pragma once
// The game's host: a window and an audio device through SDL2. Nothing here needs
// an SDL header; the SDL types stay inside the sdl_*.cpp files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/speaker_rest.h"
#include "machine/host.h"

namespace veldrox {

// The window's icon: size x size pixels, three bytes (red, green, blue) each.
struct WindowIcon {
    int size = 0;
    std::vector<std::uint8_t> rgb;
};

// Opens the window (with the icon, when one is given) and the audio device. On
// failure returns nullptr and sets `error` to a one-line message.
std::unique_ptr<Host> makeSdlHost(std::string& error, const WindowIcon& icon = {});

class Speaker;
class NoteSchedule;

// The SDL host's sound (sdl_audio.cpp): the speaker played through an SDL audio
// device or, when there is none, a schedule on which notes still take their time.
class SdlSound {
  public:
    // Opens the device; without one it says so once on stderr and stays silent.
    SdlSound();
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // `now` is the host's elapsed time, which the silent schedule runs on.
    void queue(const Note& note, double now);
    int pending(double now);
    // As the game waits for a frame: lets the device's thread rest once the speaker
    // has been quiet for a moment.
    void restIfQuiet(double now);

  private:
    std::uint32_t device_ = 0;
    SpeakerRest rest_;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<NoteSchedule> silence_;
};

}  // namespace veldrox
