// The speaker through waveOut: a few short buffers that a thread of the sound's
// own fills again as each one finishes playing. waveOut is on every Windows and
// under Wine, needs no COM, and its latency (the buffers below, about 32 ms) is
// well under what the game's sounds need.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <thread>

#include "hosts/common/note_schedule.h"
#include "hosts/common/speaker.h"
#include "hosts/windows/win32_host.h"

namespace veldrox {

namespace {

constexpr int kSampleRate = 48000;
// 4 buffers of 384 samples: 8 ms each, 32 ms queued at most.
constexpr int kBufferSamples = 384;
constexpr int kBuffers = 4;

}  // namespace

struct Win32Sound::Device {
    HWAVEOUT wave = nullptr;
    HANDLE done = nullptr;
    std::array<std::array<std::int16_t, kBufferSamples>, kBuffers> samples{};
    std::array<WAVEHDR, kBuffers> headers{};
    std::unique_ptr<Speaker> speaker = std::make_unique<Speaker>(kSampleRate);
    std::atomic<bool> stopping{false};
    // While resting, a buffer that has played is not sent again, and once all have
    // played the thread sleeps until a note or the end wakes it.
    std::atomic<bool> resting{false};
    std::thread thread;

    bool open() {
        done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = kSampleRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = kSampleRate * 2;
        if (done == nullptr ||
            ::waveOutOpen(&wave, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                          CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            wave = nullptr;
            return false;
        }
        for (int i = 0; i < kBuffers; ++i) {
            WAVEHDR& header = headers[i];
            header.lpData = reinterpret_cast<LPSTR>(samples[i].data());
            header.dwBufferLength = sizeof(samples[i]);
            ::waveOutPrepareHeader(wave, &header, sizeof(header));
            play(i);
        }
        thread = std::thread([this] { run(); });
        return true;
    }

    void play(int i) {
        speaker->render(samples[i].data(), kBufferSamples);
        ::waveOutWrite(wave, &headers[i], sizeof(headers[i]));
    }

    // Each buffer that has played is filled with what comes next and sent again.
    void run() {
        while (!stopping.load()) {
            ::WaitForSingleObject(done, INFINITE);
            if (resting.load()) continue;
            for (int i = 0; i < kBuffers && !stopping.load(); ++i)
                if ((headers[i].dwFlags & WHDR_DONE) != 0) play(i);
        }
    }

    ~Device() {
        if (wave != nullptr) {
            stopping = true;
            ::SetEvent(done);
            if (thread.joinable()) thread.join();
            ::waveOutReset(wave);
            for (auto& header : headers) ::waveOutUnprepareHeader(wave, &header, sizeof(header));
            ::waveOutClose(wave);
        }
        if (done != nullptr) ::CloseHandle(done);
    }
};

Win32Sound::Win32Sound() : device_(std::make_unique<Device>()) {
    if (device_->open()) return;
    device_.reset();
    std::fprintf(stderr, "veldrox: no audio device, playing silently\n");
    silence_ = std::make_unique<NoteSchedule>();
}

Win32Sound::~Win32Sound() = default;

void Win32Sound::queue(const Note& note, double now) {
    if (device_) {
        device_->speaker->queue(note);
        if (rest_.wakeForNote()) {
            device_->resting = false;
            ::SetEvent(device_->done);
        }
    } else {
        silence_->queue(note, now);
    }
}

int Win32Sound::pending(double now) {
    return device_ ? device_->speaker->pending() : silence_->pending(now);
}

void Win32Sound::restIfQuiet(double now) {
    if (device_ && rest_.restNow(device_->speaker->pending(), now)) device_->resting = true;
}

}  // namespace veldrox
