#pragma once
// The PC speaker as samples: a square wave for each note, rendered on the audio
// thread from a queue that the game thread fills. Knows nothing of any audio API.
//
// The wave's edges are band-limited (PolyBLEP), so high notes do not alias into a
// hiss. A fresh note fades in and a note followed by silence fades out over a
// millisecond and a half inside its sounding time, so nothing clicks; a note that
// sounds to its end straight into another keeps the wave's phase and level, as
// the real speaker does when its timer is reprogrammed. Note lengths are counted in
// whole samples with the fractions carried on, so a tune never drifts.
#include <array>
#include <cstdint>
#include <mutex>

#include "machine/host.h"
#include "machine/sound.h"

namespace veldrox {

class Speaker {
  public:
    static constexpr int kCapacity = kNoteQueueCapacity;
    // About -12 dBFS at the peaks.
    static constexpr double kAmplitude = 8192;

    explicit Speaker(int sampleRate);

    // Game thread. A note that finds the queue full is dropped.
    void queue(const Note& note);
    // Game thread: notes queued or still sounding.
    int pending() const;
    // Audio thread: fills `out` with `frames` mono samples.
    void render(std::int16_t* out, int frames);

  private:
    struct QueuedNote {
        double hz = 0;  // 0 when the note is silent
        std::int64_t samples = 0;
        std::int64_t soundSamples = 0;
    };

    double nextSample(std::uint64_t available);
    bool startNextNote(std::uint64_t available);
    bool flowsIntoNext(std::uint64_t available) const;
    double envelope() const;

    const int sampleRate_;
    const std::int64_t rampSamples_;

    mutable std::mutex mutex_;
    std::array<QueuedNote, kCapacity> ring_{};
    std::uint64_t written_ = 0;  // guarded by mutex_
    std::uint64_t played_ = 0;   // guarded by mutex_; notes wholly rendered

    // Game thread only: the fraction of a sample carried to the next note.
    double carry_ = 0;

    // Audio thread only.
    std::uint64_t playHead_ = 0;  // the note being rendered
    bool playing_ = false;
    std::int64_t position_ = 0;
    double phase_ = 0;
    bool fadeIn_ = true;
    bool fadeOut_ = true;
    bool fadeDecided_ = false;
    bool lastNoteFlowedOn_ = false;
};

}  // namespace veldrox
