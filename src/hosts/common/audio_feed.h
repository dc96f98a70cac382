#pragma once
// Keeps sound made on the game's thread a little ahead of an output that plays it
// by its own clock. The output names each sample by its frame on that clock and
// plays it at that time: a sample that arrives late is dropped and a gap is heard
// as silence. So the feed aims each batch a lead ahead of where the output is, and
// after a stall (the game busy, the page asleep) it lets the sound that would have
// played meanwhile go by unheard, so that the notes after it keep their time.
#include <cstdint>

namespace veldrox {

class AudioFeed {
  public:
    // Times in seconds. Batches keep `lead` of sound ahead of the output and never
    // start less than `margin` ahead of it (a batch takes a moment to get there).
    // Of a stall longer than `longestGap` only that much is let go by; the notes
    // sounding then are held for the rest. An output whose clock went back (one
    // that was stopped and started again) gets a fresh start.
    AudioFeed(int sampleRate, double lead, double margin, double longestGap);

    struct Batch {
        std::int64_t skip = 0;   // samples to make and throw away first
        std::int64_t start = 0;  // the output frame of the first sample to send
        std::int64_t count = 0;  // samples to make and send from there
        friend bool operator==(const Batch&, const Batch&) = default;
    };
    // What to make now that the output is at `outputFrame`; the caller makes all of it.
    Batch next(std::int64_t outputFrame);

  private:
    std::int64_t lead_;
    std::int64_t margin_;
    std::int64_t longestGap_;
    std::int64_t next_ = -1;  // the output frame of the next sample; -1 before the first
};

}  // namespace veldrox
