#include "world/sound_effects.h"

#include <array>
#include <string_view>

#include "machine/clock.h"
#include "machine/sound.h"
#include "world/game_state.h"
#include "world/palette_effects.h"

namespace veldrox {
namespace {

// Sent before every effect, so an effect never depends on what was played before it.
constexpr std::string_view kPrefix = "t255 mb mn";

// The tune of each effect, in the order of their numbers. Effects built from
// random notes or tones (the crackles, the game lost) have none here; the laser
// fired is the prefix alone.
constexpr int number(Effect effect) {
    return static_cast<int>(effect);
}

constexpr std::array<std::string_view, number(kLastEffect) - number(kFirstEffect) + 1>
    kEffectTunes = {
        "l64 O6 ff+gg+aa+b",             // -3 turbo armed
        "",                              // -2 turbo laser crackle
        "",                              // -1 laser crackle
        "",                              //  0 laser fired
        "l64 ms O4 ffeee-e-c+c+",        //  1 laser broken
        "l10 O4 ef+ede.",                //  2 level complete
        "l30 O2 bga>e",                  //  3 tally line
        "",                              //  4 game lost
        "l17 O4 agagagag.",              //  5 item placed
        "l47 O4 cdefgab",                //  6 item collected
        "l17 O3 cgc",                    //  7 magnet used
        "l17 O1 c>c>c>c",                //  8 multiplier placed
        "l17 O3 c>cg",                   //  9 multiplier collected
        "l17 O2 dc+c",                   // 10 item vanished
        "l20 O1 c p40 c",                // 11 stock empty
        "O4 l10cc l5g",                  // 12 extra life
        "l8 o2 c g>c < c g g+ g c f+.",  // 13 start-up complete
        "l6 O3 c<f+",                    // 14 x1/2 collected, cheat off
        "l46 O3 d>cd",                   // 15 ball released
        "o2 l8 ddgab-agfad",             // 16 cheat on, bonus level announced
        "o0 l16 agdbcfegabfcgbagefc",    // 17 nuke explodes
};

// The crackle only tops up a queue that has all but run dry.
constexpr int kCrackleQueueLimit = 1;
constexpr int kCrackleNotes = 3;
constexpr std::array<std::string_view, 3> kCrackleNoteNames = {"c+", "c", "d"};

// The falling sweep: groups of four tones 3 Hz apart, each group 35 Hz below the
// last, down to the lowest pitch the speaker's timer reaches.
constexpr int kSweepTopHz = 219;
constexpr int kSweepLowestHz = 37;
constexpr int kSweepGroupStepHz = 35;
constexpr int kSweepToneStepHz = 3;
constexpr int kSweepTonesPerGroup = 4;
constexpr double kSweepToneTicks = 0.8;

bool isKnownEffect(Effect effect) {
    return number(effect) >= number(kFirstEffect) && number(effect) <= number(kLastEffect);
}

std::string_view tuneOf(Effect effect) {
    return kEffectTunes[number(effect) - number(kFirstEffect)];
}

void playCrackle(bool turbo) {
    if (queuedNotes() > kCrackleQueueLimit) return;
    for (int i = 0; i < kCrackleNotes; ++i) {
        playTune("l60 ms o0");
        if (turbo) playTune("o3");
        playTune(kCrackleNoteNames[randomBelow(3)]);
    }
}

// The background goes back to black when a level or the game ends.
void resetBackground() {
    setColour(0, 0, 0, 0);
}

void playFallingSweep() {
    for (int top = kSweepTopHz; top >= kSweepLowestHz; top -= kSweepGroupStepHz) {
        for (int i = 0; i < kSweepTonesPerGroup; ++i) {
            const int hz = top - i * kSweepToneStepHz;
            if (hz < kSweepLowestHz) break;
            tone(hz, kSweepToneTicks);
        }
    }
}

// Minutes of sound are waiting: an effect now would have to wait for room.
bool queueNearlyFull(int queued) {
    return queued > kNoteQueueCapacity - kLongestEffectNotes;
}

}  // namespace

void playEffect(Effect effect, bool forced) {
    if (game.soundOn == 0) return;
    const int queued = queuedNotes();
    if (queued >= kEffectQueueLimit && !forced) return;
    if (queueNearlyFull(queued)) return;
    playTune(kPrefix);
    switch (effect) {
        case Effect::TurboLaserCrackle:
            playCrackle(true);
            break;
        case Effect::LaserCrackle:
            playCrackle(false);
            break;
        case Effect::LevelComplete:
            resetBackground();
            playTune(tuneOf(effect));
            break;
        case Effect::GameLost:
            resetBackground();
            playFallingSweep();
            break;
        default:
            if (isKnownEffect(effect)) playTune(tuneOf(effect));
            break;
    }
}

}  // namespace veldrox
