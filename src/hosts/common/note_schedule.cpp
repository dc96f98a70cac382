#include "hosts/common/note_schedule.h"

#include <algorithm>

namespace veldrox {

Note noteLeftAt(const ScheduledNote& scheduled, double now) {
    const Note& note = scheduled.note;
    if (now <= scheduled.start) return note;
    const double soundEnd = scheduled.start + std::clamp(note.soundSeconds, 0.0, note.seconds);
    return {note.hz, std::max(0.0, scheduled.end - now), std::max(0.0, soundEnd - now)};
}

double NoteSchedule::queue(const Note& note, double now) {
    makeRoom(now);
    const double start = std::max(now, lastEnd_);
    const double end = start + std::max(0.0, note.seconds);
    ring_[(first_ + count_) % kCapacity] = {note, start, end};
    count_ += 1;
    lastEnd_ = end;
    return start;
}

// Each note starts no earlier than the one before it ends, so the ends only grow:
// the pending notes are the newest ones, found by halving the remembered range.
int NoteSchedule::pending(double now) const {
    int low = 0, high = count_;  // the first pending note lies in [low, high]
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (at(middle).end > now) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return count_ - low;
}

// Finished notes give way first. Should the ring ever be full of unfinished notes
// (the sound queue waits before it holds more), the oldest goes all the same and is no longer
// counted.
void NoteSchedule::makeRoom(double now) {
    if (count_ < kCapacity) return;
    while (count_ > 0 && at(0).end <= now) {
        first_ = (first_ + 1) % kCapacity;
        count_ -= 1;
    }
    if (count_ == kCapacity) {
        first_ = (first_ + 1) % kCapacity;
        count_ -= 1;
    }
}

}  // namespace veldrox
