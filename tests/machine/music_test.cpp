/*
 * Checks the tune parser by feeding it short texts and comparing the notes it hands out. parseTune
 * takes a text, a MusicState and a callback; the helpers gather the callback's notes in a vector,
 * while the state carries tempo, length, octave and mode from one call to the next. Three tables
 * cover length, pitch and articulation, and their tests look at the last note, so that the
 * commands before it can set the state. The tests after them cover state kept between tunes,
 * order, unknown characters and random bytes.
 */
#include "machine/music.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace veldrox {
namespace {

// The caller owns the state, and parseTune changes it in place, so a second call with the same
// state goes on where the first tune left off.
std::vector<Note> parse(std::string_view text, MusicState& state) {
    std::vector<Note> notes;
    parseTune(text, state, [&](const Note& note) { notes.push_back(note); });
    return notes;
}

// A new default state per call keeps the table cases independent of each other and of their order.
std::vector<Note> parseFresh(std::string_view text) {
    MusicState state;
    return parse(text, state);
}

// Seconds of a note of length 1/n at tempo t.
double len(int n, int t = 120) {
    return 240.0 / (n * t);
}

struct LengthCase {
    const char* tune;
    double seconds;
};

// googletest finds this by argument lookup and prints the tune in a failure message instead of the
// bytes of the struct.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << '"' << c.tune << '"';
}

class NoteLength : public ::testing::TestWithParam<LengthCase> {};

// A dot adds half of what was added before it: "C.." lasts 0.5 + 0.25 + 0.125 = 0.875 s, which is
// 1.75 quarters. Spaces may stand between a command and its number and even between digits, so "l
// 1 6 c" is a sixteenth. The very long numbers must be held at the upper limit and not wrap round.
TEST_P(NoteLength, LastNoteLastsItsLength) {
    const auto notes = parseFresh(GetParam().tune);
    ASSERT_FALSE(notes.empty());
    EXPECT_DOUBLE_EQ(notes.back().seconds, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Music, NoteLength,
    ::testing::Values(
        LengthCase{"C", len(4)}, LengthCase{"L16 C", len(16)}, LengthCase{"L16 C4", len(4)},
        LengthCase{"L1 C64", len(64)}, LengthCase{"C.", 1.5 * len(4)},
        LengthCase{"C..", 1.75 * len(4)}, LengthCase{"L8 C...", 1.875 * len(8)},
        LengthCase{"T240 C", len(4, 240)}, LengthCase{"T60 L8 C", len(8, 60)},
        LengthCase{"T32 C", len(4, 32)}, LengthCase{"P8", len(8)},
        LengthCase{"P4..", 1.75 * len(4)}, LengthCase{"L2 P", len(2)}, LengthCase{"c 8", len(8)},
        LengthCase{"l 1 6 c", len(16)},
        // Missing numbers keep the current value; others are held.
        LengthCase{"T C", len(4)}, LengthCase{"L8 L C", len(8)}, LengthCase{"T999 C", len(4, 255)},
        LengthCase{"T1 C", len(4, 32)}, LengthCase{"L0 C", len(1)}, LengthCase{"L99 C", len(64)},
        LengthCase{"C0", len(1)}, LengthCase{"C100", len(64)}, LengthCase{"P0", len(1)},
        LengthCase{"T99999999999999999999999999 C", len(4, 255)},
        LengthCase{"C99999999999999999999999999", len(64)}));

struct PitchCase {
    const char* tune;
    double hz;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << '"' << c.tune << '"';
}

class NotePitch : public ::testing::TestWithParam<PitchCase> {};

// Frequencies are whole numbers, so they are compared exactly. A in octave 2 is 440 and doubles
// with each octave, which makes "O5 < A" 1760. C- in octave 4 is the B below it, 988, but at the
// two ends of the range the pitch is held: "O0 C-" stays 65 and "O6 B+" stays 7902.
TEST_P(NotePitch, LastNoteHasItsFrequency) {
    const auto notes = parseFresh(GetParam().tune);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().hz, GetParam().hz);
}

INSTANTIATE_TEST_SUITE_P(
    Music, NotePitch,
    ::testing::Values(PitchCase{"O2 A", 440}, PitchCase{"O4 C", 1046}, PitchCase{"C", 1046},
                      PitchCase{"o6 b", 7902}, PitchCase{"O0 C", 65}, PitchCase{"O5 A", 3520},
                      // Halves go to the even neighbour: 1046.5, 1244.5, 3729.5.
                      PitchCase{"O4 D+", 1244}, PitchCase{"O5 A#", 3730},
                      // Sharps and flats, also across the octave's ends.
                      PitchCase{"O4 C+", 1109}, PitchCase{"O4 C#", 1109}, PitchCase{"O4 D-", 1109},
                      PitchCase{"O4 E+", 1397}, PitchCase{"O4 C-", 988}, PitchCase{"O3 B+", 1046},
                      PitchCase{"o2 b-", 466}, PitchCase{"O0 C-", 65}, PitchCase{"O6 B+", 7902},
                      // Octave steps are held within 0-6.
                      PitchCase{"O6 > C", 4186}, PitchCase{"O0 < C", 65}, PitchCase{"O5 < A", 1760},
                      PitchCase{"O2 >>>>>>>> A", 7040}, PitchCase{"O9 A", 7040},
                      PitchCase{"O A", 1760}, PitchCase{"P4", 0}));

struct SoundCase {
    const char* tune;
    double fraction;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << '"' << c.tune << '"';
}

class NoteArticulation : public ::testing::TestWithParam<SoundCase> {};

// The sounding part is tested as a share of the full length, so the result does not depend on the
// tempo. The last mode given counts, a rest has no sounding part even under ML, and neither MB nor
// the unknown MX changes the default share of 7/8.
TEST_P(NoteArticulation, SoundsItsShareOfTheLength) {
    const auto notes = parseFresh(GetParam().tune);
    ASSERT_FALSE(notes.empty());
    EXPECT_DOUBLE_EQ(notes.back().soundSeconds, notes.back().seconds * GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(Music, NoteArticulation,
                         ::testing::Values(SoundCase{"C", 7.0 / 8}, SoundCase{"MS C", 3.0 / 4},
                                           SoundCase{"ML C", 1.0}, SoundCase{"ms mn c", 7.0 / 8},
                                           SoundCase{"ML P4", 0.0}, SoundCase{"MX C", 7.0 / 8},
                                           SoundCase{"MB C", 7.0 / 8}));

TEST(Music, StatePersistsFromOneTuneToTheNext) {
    MusicState state;
    // A tune of commands alone gives no notes but still changes the state, which the next tune
    // takes over.
    EXPECT_TRUE(parse("T60 L8 O2 MS MB", state).empty());
    EXPECT_TRUE(state.background);
    const auto notes = parse("C", state);
    ASSERT_EQ(notes.size(), 1u);
    // An eighth at tempo 60 lasts 240 / (8 * 60) = 0.5 s, of which MS lets 0.375 s sound.
    EXPECT_DOUBLE_EQ(notes[0].seconds, len(8, 60));
    EXPECT_DOUBLE_EQ(notes[0].soundSeconds, 0.75 * len(8, 60));
    EXPECT_EQ(notes[0].hz, 262);
    parse("mf", state);
    EXPECT_FALSE(state.background);
}

TEST(Music, ATuneGivesItsNotesAndRestsInOrder) {
    const auto notes = parseFresh("t200 l8 O3 e p16 g");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].hz, 659);
    EXPECT_DOUBLE_EQ(notes[0].seconds, len(8, 200));
    EXPECT_EQ(notes[1].hz, 0);
    EXPECT_EQ(notes[1].soundSeconds, 0);
    EXPECT_DOUBLE_EQ(notes[1].seconds, len(16, 200));
    EXPECT_EQ(notes[2].hz, 784);
    EXPECT_DOUBLE_EQ(notes[2].seconds, len(8, 200));
}

TEST(Music, UnknownCharactersAreSkipped) {
    // N (a note by number) is no command of the language either.
    const auto notes = parseFresh("XYZ!?9 N30 N0 C++ =;H");
    // One note is left: C takes a single sharp, giving 1109, and the second plus is skipped like
    // the other strays.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].hz, 1109);
    EXPECT_DOUBLE_EQ(notes[0].seconds, len(4));
    EXPECT_TRUE(parseFresh("M N T- L- O- 12345").empty());
}

TEST(Music, GarbageEndsWithEveryNoteInRange) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string garbage(200000, ' ');
    for (char& c : garbage) c = static_cast<char>(random() % 256);
    MusicState state;
    int count = 0;
    parseTune(garbage, state, [&](const Note& note) {
        count += 1;
        EXPECT_TRUE(note.hz == 0 || (note.hz >= 65 && note.hz <= 7902)) << note.hz;
        EXPECT_GE(note.seconds, len(64, 255));
        // A whole note at the slowest tempo lasts 240 / 32 = 7.5 s. Dots bring a length ever
        // closer to twice its value, and rounding may reach it exactly, so the bound includes 15
        // s.
        EXPECT_LE(note.seconds, 2 * len(1, 32));
        EXPECT_LE(note.soundSeconds, note.seconds);
    });
    // Without this the range checks in the callback could pass by never having run.
    EXPECT_GT(count, 0);
    EXPECT_GE(state.tempo, 32);
    EXPECT_LE(state.tempo, 255);
    EXPECT_GE(state.octave, 0);
    EXPECT_LE(state.octave, 6);
}

}  // namespace
}  // namespace veldrox
