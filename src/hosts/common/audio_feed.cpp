/*
 * Works out from the output's current frame which samples to make next, carrying the end of the
 * last batch in next_ from call to call.
 */
#include "hosts/common/audio_feed.h"

#include <algorithm>
#include <cmath>

namespace veldrox {
namespace {

std::int64_t samplesIn(double seconds, int sampleRate) {
    return std::max<std::int64_t>(0, std::llround(seconds * sampleRate));
}

}  // namespace

AudioFeed::AudioFeed(int sampleRate, double lead, double margin, double longestGap)
    : lead_(samplesIn(lead, sampleRate)),
      margin_(std::min(samplesIn(margin, sampleRate), lead_)),
      longestGap_(samplesIn(longestGap, sampleRate)) {}

AudioFeed::Batch AudioFeed::next(std::int64_t outputFrame) {
    const std::int64_t earliest = outputFrame + margin_;
    Batch batch;
    // First call, or a clock gone back: start afresh and skip nothing.
    if (next_ < 0 || next_ > outputFrame + lead_) {
        next_ = earliest;
    } else if (next_ < earliest) {
        // With next_ 1000, earliest 1500 and longestGap_ 300, it skips 300 and starts at 1500.
        batch.skip = std::min(earliest - next_, longestGap_);
        next_ = earliest;
    }
    batch.start = next_;
    batch.count = std::max<std::int64_t>(0, outputFrame + lead_ - next_);
    next_ += batch.count;
    return batch;
}

}  // namespace veldrox
