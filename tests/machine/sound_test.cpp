/*
 * Checks how tunes and tones become notes on the host and how the program waits for them. playTune
 * and tone queue notes under a shared music state: in the foreground they return once the queue
 * has played out, in the background at once unless the queue is full. The tests read the outcome
 * from the host's note log, the count of queued notes and the machine's elapsed time.
 */
#include "machine/sound.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

class Sound : public FreshProgram {
  protected:
    // The notes the host was given since the last call, with their starts
    // counted from the program's start.
    std::vector<LoggedNote> notesSoFar() {
        std::vector<LoggedNote> notes;
        // The log holds starts as time of day, so the host's own start is taken off to give times
        // from zero.
        host.takeNotes([&](const LoggedNote& logged) {
            notes.push_back({logged.start - host.startTimeOfDay(), logged.note});
        });
        return notes;
    }

    // Time moves on by whole frames, so the wait can overrun the given seconds by part of a frame.
    void letFramesPassFor(double seconds) {
        const double until = machineElapsed() + seconds;
        while (machineElapsed() < until) frameTick();
    }
};

TEST_F(Sound, AForegroundTuneReturnsWhenItHasPlayedOut) {
    // Three notes of 0.5 s make 1.5 s. The third starts at 1.0 and sounds for 7/8 of its length,
    // 0.4375 s.
    playTune("T120 L4 CDE");
    EXPECT_EQ(queuedNotes(), 0);
    EXPECT_GE(machineElapsed(), 1.5);
    EXPECT_LT(machineElapsed(), 1.5 + 2 * kFrameSeconds);
    const auto notes = notesSoFar();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[2].start, 1.0);
    EXPECT_EQ(notes[2].note.hz, 1318);
    EXPECT_DOUBLE_EQ(notes[2].note.soundSeconds, 0.4375);
}

TEST_F(Sound, ABackgroundTuneReturnsAtOnceAndItsQueueRunsDown) {
    playTune("MB CDE");
    EXPECT_EQ(machineElapsed(), 0);
    EXPECT_EQ(queuedNotes(), 3);
    // At 0.75 s the first note is over and the second is still playing, so it counts as queued
    // along with the third.
    letFramesPassFor(0.75);
    EXPECT_EQ(queuedNotes(), 2);
    letFramesPassFor(0.75);
    EXPECT_EQ(queuedNotes(), 0);
}

TEST_F(Sound, ABackgroundTuneWaitsOnlyWhileTheQueueIsFull) {
    const int notes = kNoteQueueCapacity + 8;
    playTune("MB T255 L64 " + std::string(notes, 'A'));
    EXPECT_EQ(notesSoFar().size(), static_cast<std::size_t>(notes));
    EXPECT_LE(queuedNotes(), kNoteQueueCapacity);
    // Notes may run out during the last frame waited, so the queue may be up to two short of full.
    EXPECT_GT(queuedNotes(), kNoteQueueCapacity - 3);
    // Eight notes had to sound before the last one found room.
    EXPECT_GE(machineElapsed(), 8 * 240.0 / (64 * 255));
    EXPECT_LT(machineElapsed(), 8 * 240.0 / (64 * 255) + kFrameSeconds);
}

TEST_F(Sound, TonesFollowTheModeAndKeepTheirLengthOutsideTheSpeakersRange) {
    playTune("MB");
    // Lengths count ticks of 1/18.2 s: 18.2 ticks are one second and 9.1 half a second. Tones of
    // 20 and 40000 become silent notes that keep their length, and a length of zero queues
    // nothing.
    tone(440, 18.2);
    tone(20, 9.1);
    tone(40000, 9.1);
    tone(440, 0);
    EXPECT_EQ(machineElapsed(), 0);
    const auto notes = notesSoFar();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].note.hz, 440);
    EXPECT_DOUBLE_EQ(notes[0].note.seconds, 1.0);
    EXPECT_DOUBLE_EQ(notes[0].note.soundSeconds, 1.0);
    EXPECT_EQ(notes[1].note.hz, 0);
    EXPECT_DOUBLE_EQ(notes[1].note.seconds, 0.5);
    EXPECT_EQ(notes[2].note.hz, 0);
    playTune("MF");
    tone(219, 0.8);
    EXPECT_EQ(queuedNotes(), 0);
    // The foreground tone also waits for the 1.0 + 0.5 + 0.5 s queued before it.
    EXPECT_GE(machineElapsed(), 2.0 + 0.8 / 18.2);
}

TEST_F(Sound, AToneLastsAtMostTheLongestTheSpeakerTakes) {
    // In the background the test need not wait for tones of 65535 / 18.2 s, about an hour.
    playTune("MB");
    tone(440, 1e300);
    tone(440, std::numeric_limits<double>::infinity());
    const auto notes = notesSoFar();
    ASSERT_EQ(notes.size(), 2u);
    for (const auto& logged : notes) EXPECT_DOUBLE_EQ(logged.note.seconds, 65535 / 18.2);
}

TEST_F(Sound, ResetRestoresTheDefaultMusicState) {
    playTune("MB T60 L8 O2 MS");
    resetSound();
    playTune("C");
    EXPECT_EQ(queuedNotes(), 0);
    const auto notes = notesSoFar();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note.hz, 1046);
    EXPECT_DOUBLE_EQ(notes[0].note.seconds, 0.5);
    EXPECT_DOUBLE_EQ(notes[0].note.soundSeconds, 0.4375);
}

}  // namespace
}  // namespace veldrox
