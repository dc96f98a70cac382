#include "machine/music.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/conversions.h"

namespace veldrox {
namespace {

constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMinLength = 1;
constexpr int kMaxLength = 64;
constexpr int kMinOctave = 0;
constexpr int kMaxOctave = 6;
constexpr int kSemitonesPerOctave = 12;
constexpr int kLowestNote = 0;
constexpr int kHighestNote = (kMaxOctave + 1) * kSemitonesPerOctave - 1;

// C, C#, D ... B of octave 6; every lower octave halves them.
constexpr std::array<double, kSemitonesPerOctave> kTopOctaveHz = {
    4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};

// Semitones of the letters A to G above C.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

// Digits beyond this add nothing: every number is held to a small range anyway,
// and stopping here keeps a long run of digits from overflowing.
constexpr int kNumberCeiling = 1'000'000;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

double soundFraction(MusicState::Articulation articulation) {
    switch (articulation) {
        case MusicState::Articulation::Staccato:
            return 3.0 / 4.0;
        case MusicState::Articulation::Legato:
            return 1.0;
        case MusicState::Articulation::Normal:
            break;
    }
    return 7.0 / 8.0;
}

// Walks the text one command at a time, handing out notes as they are complete.
class TuneReader {
  public:
    TuneReader(std::string_view text, MusicState& state, NoteSink sink, void* context)
        : text_(text), state_(state), sink_(sink), context_(context) {}

    void readAll() {
        while (!atEnd()) readCommand(upperCase(take()));
    }

  private:
    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    char peek() { return atEnd() ? '\0' : upperCase(text_[pos_]); }
    char take() { return atEnd() ? '\0' : text_[pos_++]; }
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }

    bool takeIf(char wanted) {
        if (peek() != wanted) return false;
        ++pos_;
        return true;
    }

    // The number that follows, or `fallback` when no digit follows.
    int readNumber(int fallback) {
        if (!isDigit(peek())) return fallback;
        int value = 0;
        while (isDigit(peek())) value = std::min(kNumberCeiling, value * 10 + (take() - '0'));
        return value;
    }
    int readNumberIn(int fallback, int low, int high) {
        return std::clamp(readNumber(fallback), low, high);
    }

    // A length 1/n followed by dots, each adding half of what the one before added.
    double readDottedSeconds(int n) {
        double seconds = noteSeconds(state_.tempo, n);
        double addition = seconds / 2;
        while (takeIf('.')) {
            seconds += addition;
            addition /= 2;
        }
        return seconds;
    }

    void readCommand(char command) {
        switch (command) {
            case 'T':
                state_.tempo = readNumberIn(state_.tempo, kMinTempo, kMaxTempo);
                break;
            case 'L':
                state_.length = readNumberIn(state_.length, kMinLength, kMaxLength);
                break;
            case 'O':
                state_.octave = readNumberIn(state_.octave, kMinOctave, kMaxOctave);
                break;
            case '>':
                state_.octave = std::min(kMaxOctave, state_.octave + 1);
                break;
            case '<':
                state_.octave = std::max(kMinOctave, state_.octave - 1);
                break;
            case 'M':
                readMode();
                break;
            case 'P':
                readRest();
                break;
            default:
                if (command >= 'A' && command <= 'G') readNote(command);
                // Anything else is not part of the language and is skipped.
                break;
        }
    }

    // An M with no known letter after it is dropped; the letter is read on its own.
    void readMode() {
        switch (peek()) {
            case 'N':
                state_.articulation = MusicState::Articulation::Normal;
                break;
            case 'S':
                state_.articulation = MusicState::Articulation::Staccato;
                break;
            case 'L':
                state_.articulation = MusicState::Articulation::Legato;
                break;
            case 'B':
                state_.background = true;
                break;
            case 'F':
                state_.background = false;
                break;
            default:
                return;
        }
        ++pos_;
    }

    void readNote(char letter) {
        int semitone = kLetterSemitone[letter - 'A'];
        if (takeIf('+') || takeIf('#')) {
            semitone += 1;
        } else if (takeIf('-')) {
            semitone -= 1;
        }
        const int n = readNumberIn(state_.length, kMinLength, kMaxLength);
        emitNote(noteFrequency(state_.octave, semitone), readDottedSeconds(n));
    }

    void readRest() {
        const int n = readNumberIn(state_.length, kMinLength, kMaxLength);
        emitRest(readDottedSeconds(n));
    }

    void emitNote(int hz, double seconds) {
        sink_(Note{static_cast<double>(hz), seconds, seconds * soundFraction(state_.articulation)},
              context_);
    }
    void emitRest(double seconds) { sink_(Note{0, seconds, 0}, context_); }

    std::string_view text_;
    std::size_t pos_ = 0;
    MusicState& state_;
    NoteSink sink_;
    void* context_;
};

}  // namespace

int noteFrequency(int octave, int semitone) {
    // Counting in semitones from C of octave 0 lets C- and B+ step into the next
    // octave; beyond the lowest C and the highest B the pitch is held.
    const int index =
        std::clamp(octave * kSemitonesPerOctave + semitone, kLowestNote, kHighestNote);
    const int halvings = kMaxOctave - index / kSemitonesPerOctave;
    const double hz = std::ldexp(kTopOctaveHz[index % kSemitonesPerOctave], -halvings);
    return roundHalfEven(hz);
}

double noteSeconds(int tempo, int n) {
    return 240.0 / (static_cast<double>(n) * tempo);
}

void parseTune(std::string_view text, MusicState& state, NoteSink sink, void* context) {
    TuneReader(text, state, sink, context).readAll();
}

}  // namespace veldrox
