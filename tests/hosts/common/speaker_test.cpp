/*
 * Renders notes through Speaker into memory and examines the samples. The tests cover where sound
 * begins and ends, how fractions of a sample add up over a tune, clean edges and joins, pitch and
 * level, folded harmonics, and a full queue. Time moves on only as samples are rendered, so
 * pending can be checked to the exact sample. The helpers find the first, last and loudest
 * samples, and strength measures a single frequency.
 */
#include "hosts/common/speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "machine/music.h"

namespace veldrox {
namespace {

constexpr int kRate = 48000;
// Odd-sized blocks, so that notes end in the middle of a block.
constexpr int kBlock = 333;

std::vector<std::int16_t> render(Speaker& speaker, int frames) {
    // The filler is not 0, so a sample the speaker leaves unwritten counts as sound and fails the
    // checks for silence.
    std::vector<std::int16_t> out(frames, 12345);
    for (int done = 0; done < frames; done += kBlock) {
        speaker.render(out.data() + done, std::min(kBlock, frames - done));
    }
    return out;
}

// Gives -1 for silence, as lastSounding does, so a rest can be checked like a note.
int firstSounding(const std::vector<std::int16_t>& samples) {
    const auto it = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
    return it == samples.end() ? -1 : static_cast<int>(it - samples.begin());
}

int lastSounding(const std::vector<std::int16_t>& samples) {
    for (int i = static_cast<int>(samples.size()) - 1; i >= 0; --i) {
        if (samples[i] != 0) return i;
    }
    return -1;
}

int peak(const std::vector<std::int16_t>& samples, int from, int to) {
    int most = 0;
    for (int i = std::max(0, from); i < std::min<int>(to, samples.size()); ++i) {
        // Widening to int first keeps the absolute value of -32768 in range.
        most = std::max(most, std::abs(static_cast<int>(samples[i])));
    }
    return most;
}

// Samples sounding, samples in all.
struct Span {
    int sound;
    int total;
};

struct WindowCase {
    Note note;
    Span span;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.note.hz << " Hz for " << c.note.seconds << " s";
}

class SpeakerWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SpeakerWindow, SoundsExactlyItsSamplesThenFallsSilent) {
    const auto [note, span] = GetParam();
    Speaker speaker(kRate);
    speaker.queue(note);
    EXPECT_EQ(speaker.pending(), 1);
    // Stops one sample short of the note's full length. The note must still be pending there,
    // although its sound may have ended long before: pending follows the whole length, not the
    // sounding part.
    auto samples = render(speaker, span.total - 1);
    EXPECT_EQ(speaker.pending(), 1);
    const auto rest = render(speaker, kRate / 10);
    EXPECT_EQ(speaker.pending(), 0);
    samples.insert(samples.end(), rest.begin(), rest.end());
    EXPECT_EQ(firstSounding(samples), span.sound > 0 ? 0 : -1);
    // A silent note has a sound of 0 samples, so the expected index is -1, just what lastSounding
    // gives when it finds nothing.
    EXPECT_EQ(lastSounding(samples), span.sound - 1);
}

// Spans are seconds times 48000, rounded down: 0.4375 s sounds for 21000 samples and 0.5 s lasts
// 24000. The shortest note lasts 705.88 samples and sounds for 529.41, which gives 705 and 529.
INSTANTIATE_TEST_SUITE_P(
    Speaker, SpeakerWindow,
    ::testing::Values(WindowCase{Note{440, 0.5, 0.4375}, {21000, 24000}},
                      WindowCase{Note{1000, 0.25, 0.25}, {12000, 12000}},
                      WindowCase{Note{65, 0.3, 0.225}, {10800, 14400}},
                      WindowCase{Note{7902, 240.0 / (64 * 255), 0.75 * 240.0 / (64 * 255)},
                                 {529, 705}},
                      WindowCase{Note{0, 0.1, 0}, {0, 4800}},
                      // Beyond what the samples can carry: silence of the same length.
                      WindowCase{Note{30000, 0.1, 0.1}, {0, 4800}}));

// Lengths of a tune in whole samples, the fraction of each note carried on.
struct TuneTiming {
    double seconds = 0;
    std::vector<Note> notes;
};

// Queues the whole tune before anything is rendered and keeps the notes, so a test can work out
// where each one should lie.
TuneTiming queueTune(Speaker& speaker, std::string_view tune) {
    TuneTiming timing;
    MusicState state;
    parseTune(tune, state, [&](const Note& note) {
        speaker.queue(note);
        timing.seconds += note.seconds;
        timing.notes.push_back(note);
    });
    return timing;
}

int samplesOf(double seconds) {
    // The small addition makes up for rounding in a sum of seconds: 23999.9999999 must count as
    // 24000, not 23999.
    return static_cast<int>(std::floor(seconds * kRate + 1e-6));
}

TEST(Speaker, ATuneLastsTheSumOfItsNotesToTheSample) {
    // 200 notes of 705.88 samples: without the carried fractions they would
    // come out 176 samples short.
    std::string tune = "T255 L64 ML";
    for (int i = 0; i < 200; ++i) tune += i % 2 ? "C" : "P";
    for (const std::string& text :
         {tune, std::string("T150 L8 CDE P16 F. MS G16 ML A4 MN B-.. N0")}) {
        Speaker speaker(kRate);
        const TuneTiming timing = queueTune(speaker, text);
        const int total = samplesOf(timing.seconds);
        // One sample before the end the last note must still be pending, and the next sample must
        // finish it, so an error of one sample either way fails.
        render(speaker, total - 1);
        EXPECT_EQ(speaker.pending(), 1) << text;
        render(speaker, 1);
        EXPECT_EQ(speaker.pending(), 0) << text;
    }
}

TEST(Speaker, StartsAndStopsWithoutClicks) {
    Speaker speaker(kRate);
    const TuneTiming timing =
        queueTune(speaker, "T200 O5 ML C D C8 P8 MN E E16 MS G P16 O1 ML C MN D");
    // The extra 100 samples keep samples[soundEnd] in range even for a note that sounds right up
    // to the end of the tune.
    const auto samples = render(speaker, samplesOf(timing.seconds) + 100);
    const int clickless = static_cast<int>(Speaker::kAmplitude / 50);
    double at = 0;
    // True when the note before sounds up to its very end and this one sounds too, so there is no
    // gap between them and no fade is expected.
    bool flowing = false;
    for (const Note& note : timing.notes) {
        const int start = samplesOf(at);
        const int soundEnd = samplesOf(at + note.soundSeconds);
        const bool flowsOn = note.soundSeconds == note.seconds && note.hz > 0;
        if (note.hz > 0) {
            if (!flowing) {
                // The first note has no sample before it, so 0 stands in and index -1 is never
                // read.
                EXPECT_EQ(start == 0 ? 0 : samples[start - 1], 0) << "before " << start;
                EXPECT_LE(std::abs(samples[start]), clickless) << "at " << start;
                EXPECT_NE(samples[start], 0) << "at " << start;
            } else {
                // Straight on from the note before, at full level.
                EXPECT_GT(peak(samples, start - 3, start + 3), 0.9 * Speaker::kAmplitude)
                    << "at " << start;
            }
        }
        at += note.seconds;
        // The check for the last note comes first, as there is no note after it to look at.
        const bool nextSounds = &note != &timing.notes.back() && (&note + 1)->hz > 0;
        flowing = flowsOn && nextSounds;
        if (note.hz > 0 && !flowing) {
            // The last sounding sample has to be faded almost to nothing, within a fiftieth of
            // full level, and the one after it must be exactly 0.
            EXPECT_LE(std::abs(samples[soundEnd - 1]), clickless) << "at " << soundEnd - 1;
            EXPECT_EQ(samples[soundEnd], 0) << "at " << soundEnd;
        }
    }
}

TEST(Speaker, NotesOfOnePitchJoinWithoutASeam) {
    Speaker joined(kRate);
    // Not a whole number of periods, so the join falls mid-wave.
    joined.queue(Note{440, 0.123, 0.123});
    joined.queue(Note{440, 0.377, 0.377});
    Speaker whole(kRate);
    whole.queue(Note{440, 0.5, 0.5});
    // Each sample must match, so the wave has to carry its phase across the join: 440 * 0.123 is
    // 54.12 periods, and starting the wave again there would shift the rest.
    EXPECT_EQ(render(joined, kRate / 2), render(whole, kRate / 2));
}

class SpeakerPitch : public ::testing::TestWithParam<double> {};

TEST_P(SpeakerPitch, SoundsItsFrequencyAtTheSetLevel) {
    const double hz = GetParam();
    Speaker speaker(kRate);
    speaker.queue(Note{hz, 1.0, 1.0});
    const auto samples = render(speaker, kRate);
    int crossings = 0;
    int sign = 0;
    for (const auto s : samples) {
        const int now = (s > 0) - (s < 0);
        // Zero samples keep the last sign, so a crossing that touches 0 is counted once. A period
        // has two crossings, and over one second half their number is the frequency.
        if (now != 0 && sign != 0 && now != sign) crossings += 1;
        if (now != 0) sign = now;
    }
    EXPECT_NEAR(crossings / 2.0, hz, 1.0);
    EXPECT_GE(peak(samples, 0, kRate), 0.95 * Speaker::kAmplitude);
    // Allows one step for rounding to whole samples.
    EXPECT_LE(peak(samples, 0, kRate), Speaker::kAmplitude + 1);
}

INSTANTIATE_TEST_SUITE_P(Speaker, SpeakerPitch, ::testing::Values(37, 65, 440, 1046, 4186, 7902));

// Strength of `hz` in `samples`, through a Hann window.
double strength(const std::vector<std::int16_t>& samples, double hz) {
    const double pi = std::acos(-1.0);
    const int n = static_cast<int>(samples.size());
    double re = 0;
    double im = 0;
    for (int i = 0; i < n; ++i) {
        // The window tapers both ends, so the strong note leaks less into the weak frequencies
        // beside it. The result is not scaled to a level, so only ratios between two strengths
        // mean something.
        const double windowed = samples[i] * (0.5 - 0.5 * std::cos(2 * pi * i / n));
        re += windowed * std::cos(2 * pi * hz * i / kRate);
        im += windowed * std::sin(2 * pi * hz * i / kRate);
    }
    return std::hypot(re, im);
}

class SpeakerAliasing : public ::testing::TestWithParam<double> {};

// A square wave's odd harmonics above half the sample rate fold back into the
// audible band; with hard edges the loudest is only 14-20 dB under the note.
TEST_P(SpeakerAliasing, FoldedHarmonicsStayFarBelowTheNote) {
    const double hz = GetParam();
    Speaker speaker(kRate);
    speaker.queue(Note{hz, 0.5, 0.5});
    const auto samples = render(speaker, kRate / 2);
    const double fundamental = strength(samples, hz);
    for (int harmonic = 3; harmonic < 30; harmonic += 2) {
        const double above = harmonic * hz;
        double folded = std::fmod(above, kRate);
        // For 7902 Hz the fifth harmonic is 39510 Hz, above half the rate, and folds to 48000 -
        // 39510 = 8490 Hz.
        if (folded > kRate / 2) folded = kRate - folded;
        // Skips harmonics that do not fold and those that land above 16000 Hz, which this test
        // does not judge.
        if (above < kRate / 2 || folded > 16000) continue;
        const double decibels = 20 * std::log10(strength(samples, folded) / fundamental);
        EXPECT_LT(decibels, -30) << "harmonic " << harmonic << " folded to " << folded << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Speaker, SpeakerAliasing, ::testing::Values(3136, 4978, 5920, 7040, 7902));

TEST(Speaker, AFullQueueDropsNewNotes) {
    Speaker speaker(kRate);
    // Nothing is rendered in between, so no slot comes free and the last ten notes must be
    // dropped.
    for (int i = 0; i < Speaker::kCapacity + 10; ++i) speaker.queue(Note{440, 0.01, 0.01});
    EXPECT_EQ(speaker.pending(), Speaker::kCapacity);
    render(speaker, samplesOf(0.01 * Speaker::kCapacity));
    EXPECT_EQ(speaker.pending(), 0);
    // Dropped notes must not turn up later: once the kept ones have played, silence follows.
    EXPECT_EQ(firstSounding(render(speaker, 1000)), -1);
}

}  // namespace
}  // namespace veldrox
