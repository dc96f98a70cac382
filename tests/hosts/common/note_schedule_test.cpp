/*
 * Checks how queued notes are laid end to end on a clock the caller passes in as seconds. A queued
 * note starts when the last one ends, or at the given time if that end has passed. The same clock
 * then decides how many notes are pending and how much of one is left, so no test waits for real
 * time.
 */
#include "hosts/common/note_schedule.h"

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
    // A note stops being pending at the exact moment it ends: the first runs from 0 to 0.5, so
    // 0.49 still counts three and 0.5 counts two.
    for (const Case c :
         {Case{0.0, 3}, Case{0.49, 3}, Case{0.5, 2}, Case{1.2, 1}, Case{1.5, 0}, Case{9.0, 0}}) {
        EXPECT_EQ(schedule.pending(c.now), c.pending) << "at " << c.now;
    }
    EXPECT_DOUBLE_EQ(schedule.at(1).start, 0.5);
}

TEST(NoteSchedule, ANoteQueuedAfterSilenceStartsAtOnce) {
    NoteSchedule schedule;
    schedule.queue(Note{440, 0.5, 0.5}, 0.0);
    schedule.queue(Note{0, 0.25, 0}, 10.0);
    EXPECT_DOUBLE_EQ(schedule.at(1).start, 10.0);
    EXPECT_DOUBLE_EQ(schedule.lastEnd(), 10.25);
    EXPECT_EQ(schedule.pending(10.0), 1);
    EXPECT_EQ(schedule.pending(10.25), 0);
}

TEST(NoteSchedule, FinishedNotesMakeRoomForNewOnes) {
    NoteSchedule schedule;
    double now = 0;
    // Six times the capacity passes through in pairs, each queued as the pair before ends, so
    // finished notes must give up their slots.
    for (int i = 0; i < 3 * NoteSchedule::kCapacity; ++i) {
        schedule.queue(Note{220, 0.1, 0.1}, now);
        schedule.queue(Note{0, 0.1, 0}, now);
        EXPECT_EQ(schedule.pending(now), 2);
        now = schedule.lastEnd();
    }
    EXPECT_EQ(schedule.pending(now), 0);
    EXPECT_LE(schedule.size(), NoteSchedule::kCapacity);
}

TEST(NoteSchedule, WhatIsLeftOfANoteAtAnyMoment) {
    NoteSchedule schedule;
    schedule.queue(Note{440, 1.0, 1.0}, 0.0);
    schedule.queue(Note{330, 0.5, 0.4375}, 0.0);
    struct Case {
        int note;
        double now;
        Note left;
    };
    // Note 1 runs from 1.0 to 1.5 and sounds until 1.4375. At 1.45 it has 0.05 left and no sound,
    // held at 0 rather than going to -0.0125.
    const Case cases[] = {
        {0, 0.0, {440, 1.0, 1.0}},       {0, 0.25, {440, 0.75, 0.75}},
        {0, 1.0, {440, 0.0, 0.0}},       {1, 0.5, {330, 0.5, 0.4375}},
        {1, 1.0, {330, 0.5, 0.4375}},    {1, 1.25, {330, 0.25, 0.1875}},
        {1, 1.4375, {330, 0.0625, 0.0}}, {1, 1.45, {330, 0.05, 0.0}},
        {1, 2.0, {330, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        const Note left = noteLeftAt(schedule.at(c.note), c.now);
        EXPECT_EQ(left.hz, c.left.hz) << c.note << " at " << c.now;
        EXPECT_NEAR(left.seconds, c.left.seconds, 1e-12) << c.note << " at " << c.now;
        EXPECT_NEAR(left.soundSeconds, c.left.soundSeconds, 1e-12) << c.note << " at " << c.now;
    }
}

}  // namespace
}  // namespace veldrox
