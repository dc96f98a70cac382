#include "hosts/common/speaker.h"

#include <algorithm>
#include <cmath>

namespace veldrox {
namespace {

constexpr double kRampSeconds = 0.0015;

// Products like 0.4375 * 48000 may land a hair below the whole number they are.
constexpr double kRoundingSlack = 1e-9;

// A fresh wave starts in the middle of its high half, away from an edge.
constexpr double kStartPhase = 0.25;

// The correction that turns a hard step at phase 0 into a band-limited one.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double bandLimitedSquare(double phase, double dt) {
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    double shifted = phase + 0.5;
    if (shifted >= 1.0) shifted -= 1.0;
    return naive + polyBlep(phase, dt) - polyBlep(shifted, dt);
}

std::int16_t toSample(double value) {
    const double held = std::clamp(value, -32767.0, 32767.0);
    return static_cast<std::int16_t>(std::lround(held));
}

}  // namespace

Speaker::Speaker(int sampleRate)
    : sampleRate_(std::max(1, sampleRate)),
      rampSamples_(std::max<std::int64_t>(1, std::llround(kRampSeconds * sampleRate_))) {}

void Speaker::queue(const Note& note) {
    // Sound and silence are both measured from the note's exact start, and the
    // fraction of a sample left at its end goes to the next note.
    const double start = carry_;
    const double exactEnd = start + std::max(0.0, note.seconds) * sampleRate_;
    const auto samples = static_cast<std::int64_t>(std::floor(exactEnd + kRoundingSlack));
    const double sound = std::clamp(note.soundSeconds, 0.0, std::max(0.0, note.seconds));
    const auto soundSamples = std::min(
        samples,
        static_cast<std::int64_t>(std::floor(start + sound * sampleRate_ + kRoundingSlack)));

    // A pitch the samples cannot carry (at or above half the sample rate) is
    // inaudible anyway and is played as silence.
    const bool audible = note.hz > 0 && note.hz < sampleRate_ / 2.0 && soundSamples > 0;
    const QueuedNote queued{audible ? note.hz : 0, samples, audible ? soundSamples : 0};

    std::lock_guard lock(mutex_);
    if (written_ - played_ >= kCapacity) return;
    carry_ = std::max(0.0, exactEnd - static_cast<double>(samples));
    ring_[written_ % kCapacity] = queued;
    written_ += 1;
}

int Speaker::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(written_ - played_);
}

// The notes up to `available` are complete in the ring and the game thread does
// not touch them until `played_` moves past them, so they are read without the lock.
void Speaker::render(std::int16_t* out, int frames) {
    std::uint64_t available = 0;
    {
        std::lock_guard lock(mutex_);
        available = written_;
    }
    for (int i = 0; i < frames; ++i) {
        // With no note sounding and none to start, the rest of the buffer is silence:
        // a note queued meanwhile waits for the next call.
        if (!playing_ && !startNextNote(available)) {
            std::fill(out + i, out + frames, std::int16_t{0});
            break;
        }
        out[i] = toSample(nextSample(available));
    }
    std::lock_guard lock(mutex_);
    played_ = playHead_;
}

// The next sample of the note being played.
double Speaker::nextSample(std::uint64_t available) {
    const QueuedNote& note = ring_[playHead_ % kCapacity];
    double value = 0.0;
    if (position_ < note.soundSamples) {
        if (!fadeDecided_ && position_ >= note.soundSamples - rampSamples_) {
            fadeOut_ = !flowsIntoNext(available);
            fadeDecided_ = true;
        }
        const double dt = note.hz / sampleRate_;
        value = kAmplitude * envelope() * bandLimitedSquare(phase_, dt);
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
    position_ += 1;
    if (position_ >= note.samples) {
        lastNoteFlowedOn_ = note.soundSamples == note.samples && !fadeOut_;
        playing_ = false;
        playHead_ += 1;
    }
    return value;
}

// Takes the next note of length, passing over empty ones. A note that another
// runs straight into goes on from that note's phase and level.
bool Speaker::startNextNote(std::uint64_t available) {
    while (playHead_ < available && ring_[playHead_ % kCapacity].samples == 0) {
        playHead_ += 1;
        lastNoteFlowedOn_ = false;
    }
    if (playHead_ >= available) {
        lastNoteFlowedOn_ = false;
        return false;
    }
    playing_ = true;
    position_ = 0;
    fadeDecided_ = false;
    fadeOut_ = true;
    fadeIn_ = !lastNoteFlowedOn_;
    if (fadeIn_) phase_ = kStartPhase;
    return true;
}

// Whether the current note sounds to its very end and the next one sounds from
// its very start, so that no fade is needed between them.
bool Speaker::flowsIntoNext(std::uint64_t available) const {
    const QueuedNote& note = ring_[playHead_ % kCapacity];
    if (note.soundSamples != note.samples || playHead_ + 1 >= available) return false;
    const QueuedNote& next = ring_[(playHead_ + 1) % kCapacity];
    return next.hz > 0 && next.soundSamples > 0;
}

// Rises over the first ramp of a fresh note and falls over the last ramp of its
// sound; never quite 0 inside the sound, so every sounding sample is heard.
double Speaker::envelope() const {
    const QueuedNote& note = ring_[playHead_ % kCapacity];
    const double ramp = static_cast<double>(rampSamples_ + 1);
    double level = 1.0;
    if (fadeIn_) level = std::min(level, static_cast<double>(position_ + 1) / ramp);
    if (fadeOut_)
        level = std::min(level, static_cast<double>(note.soundSamples - position_) / ramp);
    return level;
}

}  // namespace veldrox
