#include "hosts/headless/headless_host.h"

#include <algorithm>

namespace veldrox {

void HeadlessHost::sleepUntil(double t) {
    now_ = std::max(now_, t);
}

void HeadlessHost::present(const Page& page, const AttributeColours& colours,
                           const ChangedBoxes& changed) {
    presented_ = &page;
    changed_ = changed;
    colours_ = colours;
    presents_ += 1;
    presentedAt_ = now_;
}

void HeadlessHost::pumpInput() {
    if (onFrame) onFrame();
}

void HeadlessHost::queueNote(const Note& note) {
    const double start = schedule_.queue(note, now_);
    // Once the log is full the oldest entries give way; nobody reads that far back.
    noteLog_[noteWrite_ % kNoteLogSize] = {startTimeOfDay_ + start, note};
    noteWrite_ += 1;
    noteRead_ = std::max(noteRead_, noteWrite_ - kNoteLogSize);
}

int HeadlessHost::pendingNotes() {
    return schedule_.pending(now_);
}

}  // namespace veldrox
