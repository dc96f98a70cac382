#pragma once
// The note queue of a host without a sound device: notes are only timed, each
// starting when the one before it ends, so the game sees its queue run down just
// as it would with a speaker.
#include <array>

#include "machine/host.h"
#include "machine/sound.h"

namespace veldrox {

struct ScheduledNote {
    Note note;
    double start = 0;
    double end = 0;
};

// What is left of a scheduled note at `now`: all of it before it starts, the rest of
// its length and of its sounding time while it plays, nothing once it has ended.
Note noteLeftAt(const ScheduledNote& scheduled, double now);

class NoteSchedule {
  public:
    static constexpr int kCapacity = kNoteQueueCapacity;

    // Starts `note` at `now` or when the last queued note ends, whichever is later;
    // returns that start.
    double queue(const Note& note, double now);
    // Notes that have not ended by `now`.
    int pending(double now) const;
    // When the last queued note ends; 0 before any note.
    double lastEnd() const { return lastEnd_; }

    // The remembered notes, oldest first.
    int size() const { return count_; }
    const ScheduledNote& at(int i) const { return ring_[(first_ + i) % kCapacity]; }

  private:
    void makeRoom(double now);

    std::array<ScheduledNote, kCapacity> ring_{};
    int first_ = 0;
    int count_ = 0;
    double lastEnd_ = 0;
};

}  // namespace veldrox
