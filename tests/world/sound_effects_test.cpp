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
#include "world/palette_effects.h"
#include "world/world.h"

namespace veldrox {
namespace {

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
        playTune("mb t120 l4");
        for (int i = 0; i < count; ++i) playTune("c");
        ASSERT_EQ(queuedNotes(), count);
        takeNotes();
    }
};

std::vector<Note> parsed(const std::string& tune) {
    std::vector<Note> notes;
    MusicState state;
    parseTune(tune, state, [&](const Note& note) { notes.push_back(note); });
    return notes;
}

void expectSameNotes(const std::vector<Note>& actual, const std::vector<Note>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].hz, expected[i].hz) << "note " << i;
        EXPECT_DOUBLE_EQ(actual[i].seconds, expected[i].seconds) << "note " << i;
        EXPECT_DOUBLE_EQ(actual[i].soundSeconds, expected[i].soundSeconds) << "note " << i;
    }
}

TEST_F(SoundEffects, EachEffectPlaysItsTuneAfterThePrefix) {
    struct Case {
        int effect;
        std::string tune;
    };
    const std::vector<Case> cases = {
        {-3, "l64 O6 ff+gg+aa+b"},
        {0, ""},
        {1, "l64 ms O4 ffeee-e-c+c+"},
        {2, "l10 O4 ef+ede."},
        {3, "l30 O2 bga>e"},
        {5, "l17 O4 agagagag."},
        {6, "l47 O4 cdefgab"},
        {7, "l17 O3 cgc"},
        {8, "l17 O1 c>c>c>c"},
        {9, "l17 O3 c>cg"},
        {10, "l17 O2 dc+c"},
        {11, "l20 O1 c p40 c"},
        {12, "O4 l10cc l5g"},
        {13, "l8 o2 c g>c < c g g+ g c f+."},
        {14, "l6 O3 c<f+"},
        {15, "l46 O3 d>cd"},
        {16, "o2 l8 ddgab-agfad"},
        {17, "o0 l16 agdbcfegabfcgbagefc"},
        {18, ""},
        {-4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        // Whatever was played before, the prefix sets tempo, mode and articulation.
        playTune("t40 ml mf");
        playEffect(static_cast<Effect>(c.effect), true);
        expectSameNotes(takeNotes(), parsed("t255 mb mn" + c.tune));
    }
}

TEST_F(SoundEffects, SoundOffPlaysNothingAndKeepsTheBackground) {
    game.soundOn = 0;
    setColour(0, 63, 63, 63);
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
        EXPECT_EQ(machineElapsed(), before);
        EXPECT_EQ(takeNotes().size(), 20 * c.notes);
        EXPECT_LE(static_cast<int>(c.notes), kLongestEffectNotes);
    }
}

TEST_F(SoundEffects, AForcedEffectThatWouldFillTheQueueIsDroppedWithoutWaiting) {
    struct Case {
        int waiting, effect;
        bool plays;
    };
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
    const std::vector<Case> cases = {
        {-1, 0, 0, 3}, {-1, 1, 0, 3}, {-1, 2, 0, 0}, {-2, 0, 3, 3}, {-2, 1, 3, 3}, {-2, 2, 3, 0},
    };
    constexpr int kSemitoneOfDraw[] = {1, 0, 2};  // c+, c, d
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "effect " << c.effect << ", " << c.waiting << " waiting");
        fillQueue(c.waiting);
        resetClock();  // the generator from its start, to replay the draws below
        playEffect(static_cast<Effect>(c.effect), false);
        const std::vector<Note> notes = takeNotes();
        ASSERT_EQ(static_cast<int>(notes.size()), c.notes);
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
    const std::vector<double> expectedHz = {219, 216, 213, 210, 184, 181, 178, 175,
                                            149, 146, 143, 140, 114, 111, 108, 105,
                                            79,  76,  73,  70,  44,  41,  38};
    const std::vector<Note> notes = takeNotes();
    ASSERT_EQ(notes.size(), 23u);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].hz, expectedHz[i]) << "tone " << i;
        EXPECT_DOUBLE_EQ(notes[i].seconds, 0.8 / 18.2) << "tone " << i;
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
        setColour(0, 63, 63, 63);
        playEffect(static_cast<Effect>(c.effect), true);
        EXPECT_EQ(dacColour(0), c.background);
    }
}

}  // namespace
}  // namespace veldrox
