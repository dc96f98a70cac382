#pragma once
// The host of the tests and the simulator: a virtual clock, scripted input, the
// shown page kept for inspection and every note logged. Nothing here sleeps or
// waits in real time.
#include <array>
#include <functional>
#include <limits>

#include "hosts/common/note_schedule.h"
#include "machine/host.h"
#include "machine/sound.h"

namespace veldrox {

struct LoggedNote {
    double start = 0;  // seconds since midnight
    Note note;
};

class HeadlessHost : public Host {
  public:
    explicit HeadlessHost(double startTimeOfDay = 43200.0) : startTimeOfDay_(startTimeOfDay) {}

    double elapsed() override { return now_; }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override;
    void pumpInput() override;
    void queueNote(const Note& note) override;
    int pendingNotes() override;

    // Called once a frame, where a real host would read its input events.
    std::function<void()> onFrame;

    const Page* presentedPage() const { return presented_; }
    const AttributeColours& presentedColours() const { return colours_; }
    // Where the last page shown changed since the one before.
    const ChangedBoxes& presentedChanges() const { return changed_; }
    long long presentCount() const { return presents_; }
    // When the last page was shown, on the virtual clock.
    double presentedAt() const { return presentedAt_; }

    // Notes logged since the last call of takeNotes, oldest first.
    // Room for a full note queue twice over.
    static constexpr int kNoteLogSize = 2 * kNoteQueueCapacity;
    template <typename Visit>
    void takeNotes(Visit visit) {
        takeNotesStartingBy(kNever, visit);
    }
    // The same, but only the notes that have begun to sound by now; the later ones
    // wait for a later call.
    template <typename Visit>
    void takeNotesBegun(Visit visit) {
        takeNotesStartingBy(startTimeOfDay_ + now_, visit);
    }
    long long notesLogged() const { return noteWrite_; }

  private:
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // Notes start in the order they were queued, so the log is in order of start.
    template <typename Visit>
    void takeNotesStartingBy(double latestStart, Visit& visit) {
        for (; noteRead_ < noteWrite_ && noteLog_[noteRead_ % kNoteLogSize].start <= latestStart;
             ++noteRead_)
            visit(noteLog_[noteRead_ % kNoteLogSize]);
    }

    double startTimeOfDay_;
    double now_ = 0;
    const Page* presented_ = nullptr;
    AttributeColours colours_{};
    ChangedBoxes changed_;
    long long presents_ = 0;
    double presentedAt_ = 0;
    NoteSchedule schedule_;
    std::array<LoggedNote, kNoteLogSize> noteLog_{};
    long long noteWrite_ = 0;
    long long noteRead_ = 0;
};

}  // namespace veldrox
