/*
 * Checks the timetable that lays queued notes end to end. A note starts when the one before it
 * ends, or at the given time if that is later, and pending counts those that have not ended yet.
 */
#include "platform/note_schedule.h"

#include <gtest/gtest.h>

namespace veldrox {
namespace {

TEST(NoteSchedule, NotesFollowEachOtherAndRunOut) {
    NoteSchedule schedule;
    for (int i = 0; i < 3; ++i) schedule.queue(Note{440, 0.5, 0.4375}, 0.0);
    EXPECT_DOUBLE_EQ(schedule.lastEnd(), 1.5);
    struct Case {
        double now;
        int pending;
    };
    for (const Case c :
         {Case{0.0, 3}, Case{0.49, 3}, Case{0.5, 2}, Case{1.2, 1}, Case{1.5, 0}, Case{9.0, 0}}) {
        // A note is done at the very moment it ends: at 0.5 two are left, at 0.49 still three.
        EXPECT_EQ(schedule.pending(c.now), c.pending) << "at " << c.now;
    }
    EXPECT_DOUBLE_EQ(schedule.at(1).start, 0.5);
}

TEST(NoteSchedule, ANoteQueuedAfterSilenceStartsAtOnce) {
    NoteSchedule schedule;
    schedule.queue(Note{440, 0.5, 0.5}, 0.0);
    // The first note ended at 0.5, so the rest starts at 10.0 and not in the past.
    schedule.queue(Note{0, 0.25, 0}, 10.0);
    EXPECT_DOUBLE_EQ(schedule.at(1).start, 10.0);
    EXPECT_DOUBLE_EQ(schedule.lastEnd(), 10.25);
    EXPECT_EQ(schedule.pending(10.0), 1);
    EXPECT_EQ(schedule.pending(10.25), 0);
}

TEST(NoteSchedule, FinishedNotesMakeRoomForNewOnes) {
    NoteSchedule schedule;
    double now = 0;
    // This queues six times the capacity in all, which fits because each pass begins when the last
    // two notes have ended.
    for (int i = 0; i < 3 * NoteSchedule::kCapacity; ++i) {
        schedule.queue(Note{220, 0.1, 0.1}, now);
        schedule.queue(Note{0, 0.1, 0}, now);
        EXPECT_EQ(schedule.pending(now), 2);
        now = schedule.lastEnd();
    }
    EXPECT_EQ(schedule.pending(now), 0);
    EXPECT_LE(schedule.size(), NoteSchedule::kCapacity);
}

}  // namespace
}  // namespace veldrox
