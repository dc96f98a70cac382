// The speaker through Web Audio: its samples are made here and played by an audio
// worklet (web/speaker_worklet.js) at the output frames they were made for.
#include <algorithm>

#include "hosts/common/speaker.h"
#include "hosts/web/web_host.h"

extern "C" {
// web/host_library.js
double veldrox_audio_frame();
void veldrox_audio_send(const std::int16_t* samples, int count, double startFrame);
}

namespace veldrox {
namespace {

// The game makes samples at least once a frame (16.7 ms), and a batch takes a few
// milliseconds to reach the audio thread: 50 ms ahead of the output is enough for a
// frame that runs long, and a note is heard at most that late.
constexpr double kLead = 0.05;
constexpr double kMargin = 0.01;
constexpr double kLongestGap = 1.0;

bool isSilent(const std::int16_t* samples, int count) {
    return std::all_of(samples, samples + count, [](std::int16_t sample) { return sample == 0; });
}

}  // namespace

WebSound::WebSound() = default;
WebSound::~WebSound() = default;

void WebSound::queue(const Note& note, double now) {
    if (takeUpSpeaker(now)) {
        speaker_->queue(note);
    } else {
        silence_.queue(note, now);
    }
}

int WebSound::pending(double now) {
    return takeUpSpeaker(now) ? speaker_->pending() : silence_.pending(now);
}

void WebSound::outputReady(int sampleRate) {
    if (sampleRate > 0) outputRate_ = sampleRate;
}

// The speaker takes over once the output is there, with what is left of the notes
// timed in silence: a tune that began before the first click is heard from where
// it has got to.
bool WebSound::takeUpSpeaker(double now) {
    if (speaker_) return true;
    if (outputRate_ == 0) return false;
    speaker_ = std::make_unique<Speaker>(outputRate_);
    feed_ = std::make_unique<AudioFeed>(outputRate_, kLead, kMargin, kLongestGap);
    // The schedule is not used again.
    for (int i = 0; i < silence_.size(); ++i) {
        const Note left = noteLeftAt(silence_.at(i), now);
        if (left.seconds > 0) speaker_->queue(left);
    }
    return true;
}

void WebSound::feed(double now) {
    if (!takeUpSpeaker(now)) return;
    const auto batch = feed_->next(static_cast<std::int64_t>(veldrox_audio_frame()));
    const auto chunk = static_cast<std::int64_t>(samples_.size());
    for (std::int64_t left = batch.skip; left > 0; left -= chunk) {
        speaker_->render(samples_.data(), static_cast<int>(std::min(left, chunk)));
    }
    std::int64_t start = batch.start;
    for (std::int64_t left = batch.count; left > 0; left -= chunk) {
        const int count = static_cast<int>(std::min(left, chunk));
        speaker_->render(samples_.data(), count);
        // The worklet plays a gap as silence: a quiet frame sends nothing, which
        // spares both threads a message each frame. Silence that starts before what
        // was sent last (the feed started afresh) is sent, so it replaces that sound.
        if (start < sentUntil_ || !isSilent(samples_.data(), count)) {
            veldrox_audio_send(samples_.data(), count, static_cast<double>(start));
            sentUntil_ = start + count;
        }
        start += count;
    }
}

}  // namespace veldrox
