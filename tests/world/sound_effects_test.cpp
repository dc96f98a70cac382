/*
 * Checks which notes playEffect() queues, when it drops an effect instead, and what it does to
 * background colour 0. Notes are read from the host's log, while the number still waiting comes
 * from queuedNotes(), so a test can fill the queue, empty the log and then see only what the
 * effect added. Timing tests compare machineElapsed() before and after, as an effect must not hold
 * up the frame. The random crackle is checked by replaying the generator from the same start.
 */
#include "world/sound_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/music.h"
#include "machine/palette.h"
#include "machine/sound.h"
#include "support/fresh_program.h"
#include "world/game_state.h"
#include "world/palette_effects.h"

namespace veldrox {
namespace {

// Gives the tests a way to read the note log and to bring the queue to an exact length before an
// effect is played.
class SoundEffects : public FreshProgram {
  protected:
    std::vector<Note> takeNotes() {
        std::vector<Note> notes;
        host.takeNotes([&](const LoggedNote& logged) { notes.push_back(logged.note); });
        return notes;
    }
    // Leaves `count` long notes waiting in the queue, none of them in the log.
    void fillQueue(int count) {
        while (queuedNotes() > 0) sleepFor(0.5);
        // Background mode lets playTune() return with its notes still waiting; quarter notes at
        // 120 a minute last half a second, long enough to stay queued during the checks.
        playTune("mb t120 l4");
        for (int i = 0; i < count; ++i) playTune("c");
        ASSERT_EQ(queuedNotes(), count);
        // Empties the log of the filler notes, so that whatever a test takes next came from the
        // effect.
        takeNotes();
    }
};

// Seconds of a note of length 1/n at the effects' 255 quarter notes a minute.
double lengthOf(double n) {
    // A whole note is four quarters, hence 4 * 60 / 255 seconds; a note of 1/64 lasts 240 / (255 *
    // 64), about 0.0147 seconds.
    return 240.0 / (255 * n);
}

TEST_F(SoundEffects, EachEffectPlaysItsNotes) {
    constexpr double kNormal = 7.0 / 8, kStaccato = 3.0 / 4;
    constexpr double kDot = 1.5;  // a dotted 1/n lasts 1/(n / kDot)
    struct Case {
        int effect;
        std::vector<int> hz;        // 0 for a rest
        std::vector<double> n;      // each note lasts 1/n of a whole note
        double sounding = kNormal;  // the share of each note's length that sounds
    };
    // Effects 0, 18 and -4 have no notes and must leave the log empty. A dotted last note is
    // written as a smaller n: 10 / 1.5 is about 6.67, which makes the note half as long again.
    const std::vector<Case> cases = {
        {-3, {5588, 5920, 6272, 6645, 7040, 7459, 7902}, {64, 64, 64, 64, 64, 64, 64}},
        {0, {}, {}},
        {1,
         {1397, 1397, 1318, 1318, 1244, 1244, 1109, 1109},
         {64, 64, 64, 64, 64, 64, 64, 64},
         kStaccato},
        {2, {1318, 1480, 1318, 1175, 1318}, {10, 10, 10, 10, 10 / kDot}},
        {3, {494, 392, 440, 659}, {30, 30, 30, 30}},
        {5,
         {1760, 1568, 1760, 1568, 1760, 1568, 1760, 1568},
         {17, 17, 17, 17, 17, 17, 17, 17 / kDot}},
        {6, {1046, 1175, 1318, 1397, 1568, 1760, 1976}, {47, 47, 47, 47, 47, 47, 47}},
        {7, {523, 784, 523}, {17, 17, 17}},
        {8, {131, 262, 523, 1046}, {17, 17, 17, 17}},
        {9, {523, 1046, 1568}, {17, 17, 17}},
        {10, {294, 277, 262}, {17, 17, 17}},
        {11, {131, 0, 131}, {20, 40, 20}},
        {12, {1046, 1046, 1568}, {10, 10, 5}},
        {13, {262, 392, 523, 262, 392, 415, 392, 262, 370}, {8, 8, 8, 8, 8, 8, 8, 8, 8 / kDot}},
        {14, {523, 370}, {6, 6}},
        {15, {587, 1046, 1175}, {46, 46, 46}},
        {16, {294, 294, 392, 440, 466, 440, 392, 349, 440, 294}, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
        {17,
         {110, 98, 73, 123, 65, 87, 82, 98, 110, 123, 87, 65, 98, 123, 110, 98, 82, 87, 65},
         {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {18, {}, {}},
        {-4, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        // The loop below indexes both lists by the same i, so a row with unequal lists must stop
        // here.
        ASSERT_EQ(c.hz.size(), c.n.size());
        // Whatever was played before, the effect sets its own tempo, mode and articulation.
        playTune("t40 ml mf");
        playEffect(static_cast<Effect>(c.effect), true);
        const std::vector<Note> notes = takeNotes();
        ASSERT_EQ(notes.size(), c.hz.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const double length = lengthOf(c.n[i]);
            EXPECT_EQ(notes[i].hz, c.hz[i]) << "note " << i;
            EXPECT_DOUBLE_EQ(notes[i].seconds, length) << "note " << i;
            // A rest takes up its full length but sounds for none of it.
            EXPECT_DOUBLE_EQ(notes[i].soundSeconds, c.hz[i] == 0 ? 0 : length * c.sounding)
                << "note " << i;
        }
    }
}

TEST_F(SoundEffects, SoundOffPlaysNothingAndKeepsTheBackground) {
    game.soundOn = 0;
    setColour(0, 63, 63, 63);
    // Effects 2 and 4 turn the background black when sound is on, so they show that the early exit
    // comes before the colour change too.
    for (const int effect : {-2, -1, 1, 2, 4, 12, 17}) {
        SCOPED_TRACE(effect);
        playEffect(static_cast<Effect>(effect), true);
        EXPECT_TRUE(takeNotes().empty());
        EXPECT_EQ(dacColour(0), (DacColour{63, 63, 63}));
    }
}

TEST_F(SoundEffects, LongQueueDropsOnlyUnforcedEffects) {
    struct Case {
        int waiting, effect, forced;
        bool plays;
    };
    // The limit lies between 13 and 14 waiting notes: an unforced effect still plays at 13 and is
    // dropped at 14, while a forced one plays at 20.
    const std::vector<Case> cases = {
        {13, 6, 0, true},  {14, 6, 0, false}, {20, 6, 0, false},
        {14, 12, 1, true}, {20, 12, 1, true}, {0, 6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiting << " waiting, effect " << c.effect);
        fillQueue(c.waiting);
        playEffect(static_cast<Effect>(c.effect), c.forced != 0);
        EXPECT_EQ(!takeNotes().empty(), c.plays);
    }
}

// A frame of play may bring many forced effects at once (typed codes, extra
// lives, a lost game): they are all queued and none of them waits.
TEST_F(SoundEffects, TwentyForcedEffectsInOneFrameReturnAtOnce) {
    struct Case {
        int effect;
        std::size_t notes;
    };
    const std::vector<Case> cases = {{4, 23}, {12, 3}, {14, 2}, {16, 10}, {17, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        const double before = machineElapsed();
        for (int i = 0; i < 20; ++i) playEffect(static_cast<Effect>(c.effect), true);
        // Exact equality is meant: even the shortest wait would move the clock.
        EXPECT_EQ(machineElapsed(), before);
        // No time passes between the cases, so the notes pile up: 20 * (23 + 3 + 2 + 10 + 19) =
        // 1140 are asked for in all.
        EXPECT_EQ(takeNotes().size(), 20 * c.notes);
        // The room check for forced effects relies on this bound, so an effect with more notes
        // needs a larger kLongestEffectNotes.
        EXPECT_LE(static_cast<int>(c.notes), kLongestEffectNotes);
    }
}

TEST_F(SoundEffects, AForcedEffectThatWouldFillTheQueueIsDroppedWithoutWaiting) {
    struct Case {
        int waiting, effect;
        bool plays;
    };
    // The last queue length at which a forced effect is accepted. Room is measured for the longest
    // effect, not for the one being played: with one more note waiting, even effect 12 with its 3
    // notes is dropped.
    const int roomForTheLongest = kNoteQueueCapacity - kLongestEffectNotes;
    const std::vector<Case> cases = {
        {roomForTheLongest, 4, true},
        {roomForTheLongest + 1, 4, false},
        {roomForTheLongest + 1, 12, false},
        {kNoteQueueCapacity, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waiting << " waiting, effect " << c.effect);
        fillQueue(c.waiting);
        const double before = machineElapsed();
        playEffect(static_cast<Effect>(c.effect), true);
        EXPECT_EQ(machineElapsed(), before);
        EXPECT_EQ(!takeNotes().empty(), c.plays);
    }
}

TEST_F(SoundEffects, CrackleTopsUpANearlyEmptyQueueWithThreeRandomNotes) {
    struct Case {
        int effect, waiting, octave, notes;
    };
    // Three notes are added when 0 or 1 are waiting and none from 2 on. Effect -1 plays in octave
    // 0 and effect -2 in octave 3.
    const std::vector<Case> cases = {
        {-1, 0, 0, 3}, {-1, 1, 0, 3}, {-1, 2, 0, 0}, {-2, 0, 3, 3}, {-2, 1, 3, 3}, {-2, 2, 3, 0},
    };
    // Indexed by the number drawn: 0 gives c sharp, 1 gives c and 2 gives d.
    constexpr int kSemitoneOfDraw[] = {1, 0, 2};  // c+, c, d
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "effect " << c.effect << ", " << c.waiting << " waiting");
        fillQueue(c.waiting);
        resetClock();  // the generator from its start, to replay the draws below
        playEffect(static_cast<Effect>(c.effect), false);
        const std::vector<Note> notes = takeNotes();
        ASSERT_EQ(static_cast<int>(notes.size()), c.notes);
        // Rewinds the generator a second time, so the loop draws the same numbers the effect did,
        // one for each note in order.
        resetClock();
        const double length = noteSeconds(255, 60);
        for (const Note& note : notes) {
            EXPECT_EQ(note.hz, noteFrequency(c.octave, kSemitoneOfDraw[randomBelow(3)]));
            EXPECT_DOUBLE_EQ(note.seconds, length);
            EXPECT_DOUBLE_EQ(note.soundSeconds, length * 3 / 4);
        }
    }
}

TEST_F(SoundEffects, GameLostPlaysTheFallingSweepOf23Tones) {
    playEffect(Effect::GameLost, true);
    // Groups of four tones fall in steps of 3 Hz, and each group starts 35 Hz below the one
    // before: 219, 184, 149, 114, 79, 44. The last group stops after three tones, giving 5 * 4 + 3
    // = 23.
    const std::vector<double> expectedHz = {219, 216, 213, 210, 184, 181, 178, 175,
                                            149, 146, 143, 140, 114, 111, 108, 105,
                                            79,  76,  73,  70,  44,  41,  38};
    const std::vector<Note> notes = takeNotes();
    ASSERT_EQ(notes.size(), 23u);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].hz, expectedHz[i]) << "tone " << i;
        EXPECT_DOUBLE_EQ(notes[i].seconds, 0.8 / 18.2) << "tone " << i;
        // Sounding for the full 0.8 of a tick leaves no gap between tones, unlike the effects
        // written as tunes.
        EXPECT_DOUBLE_EQ(notes[i].soundSeconds, 0.8 / 18.2) << "tone " << i;
    }
}

TEST_F(SoundEffects, LevelEndAndGameLostPutTheBackgroundBackToBlack) {
    struct Case {
        int effect;
        DacColour background;
    };
    const std::vector<Case> cases = {
        {2, {0, 0, 0}}, {4, {0, 0, 0}}, {1, {63, 63, 63}}, {12, {63, 63, 63}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // White is set again for each case, since a black background left by the previous effect
        // would hide a missing reset.
        setColour(0, 63, 63, 63);
        playEffect(static_cast<Effect>(c.effect), true);
        EXPECT_EQ(dacColour(0), c.background);
    }
}

}  // namespace
}  // namespace veldrox
