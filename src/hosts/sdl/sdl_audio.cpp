// The speaker through an SDL audio device.
#include <SDL.h>

#include <cstdio>

#include "hosts/common/note_schedule.h"
#include "hosts/common/quiet_stderr.h"
#include "hosts/common/speaker.h"
#include "hosts/sdl/sdl_host.h"

namespace veldrox {
namespace {

// 1024 samples at 48000 Hz are 21.3 ms a buffer; with the one SDL keeps playing
// while the next is filled, a note is heard at most about 43 ms after it is queued,
// which is well inside what reads as in time with the picture, while the audio
// thread wakes only 47 times a second (each wake-up costs more than the buffer's
// synthesis).
constexpr int kSampleRate = 48000;
constexpr int kBufferSamples = 1024;

// The device's user data is the speaker's owner, which outlives the open device.
void renderSpeaker(void* owner, Uint8* stream, int bytes) {
    auto& speaker = *static_cast<std::unique_ptr<Speaker>*>(owner);
    speaker->render(reinterpret_cast<std::int16_t*>(stream),
                    bytes / static_cast<int>(sizeof(std::int16_t)));
}

// Opens a mono 16-bit device that plays from `speaker`, made for the rate the device
// chose; 0 when there is no device. Devices open paused, so nothing calls back yet.
SDL_AudioDeviceID openDevice(std::unique_ptr<Speaker>& speaker) {
    // Without a sound card the sound libraries say so at length; the game says it once.
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = renderSpeaker;
    want.userdata = &speaker;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    speaker = std::make_unique<Speaker>(have.freq);
    return device;
}

}  // namespace

SdlSound::SdlSound() {
    device_ = openDevice(speaker_);
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
        return;
    }
    std::fprintf(stderr, "veldrox: no audio device, playing silently\n");
    silence_ = std::make_unique<NoteSchedule>();
}

SdlSound::~SdlSound() {
    if (device_ == 0) return;
    // Closing waits for the thread, which must not be held then.
    if (rest_.wakeForNote()) SDL_UnlockAudioDevice(device_);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::queue(const Note& note, double now) {
    if (speaker_) {
        speaker_->queue(note);
        if (rest_.wakeForNote()) SDL_UnlockAudioDevice(device_);
    } else {
        silence_->queue(note, now);
    }
}

int SdlSound::pending(double now) {
    return speaker_ ? speaker_->pending() : silence_->pending(now);
}

// A resting thread is held by the device's lock, which SDL takes around every
// buffer it asks for: it sleeps on the lock instead of waking for each buffer of
// silence. What the device already has plays out; the next note lets it go.
void SdlSound::restIfQuiet(double now) {
    if (speaker_ && rest_.restNow(speaker_->pending(), now)) SDL_LockAudioDevice(device_);
}

}  // namespace veldrox
