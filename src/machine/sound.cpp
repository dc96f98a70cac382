#include "machine/sound.h"

#include <algorithm>

#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/machine_state.h"
#include "machine/music.h"

namespace veldrox {
namespace {

// The speaker's timer reaches from 37 Hz to 32767 Hz. A tone outside that range
// keeps its length as a rest, so a sequence of tones keeps its timing.
constexpr double kLowestToneHz = 37;
constexpr double kHighestToneHz = 32767;
// The longest tone the speaker's timer was ever given: 65535 ticks, an hour.
constexpr double kLongestToneTicks = 65535;

MusicState& music = machine.music;

// Every note waits for room in the queue, in foreground mode too: a long
// foreground tune then takes no longer than it would anyway, and the host's queue
// never holds more than kNoteQueueCapacity notes. The game's effects never come
// near that (see playEffect).
void queueWhenThereIsRoom(const Note& note) {
    while (frameQueuedNotes() >= kNoteQueueCapacity) frameTick();
    machineQueueNote(note);
}

void waitInForeground() {
    if (music.background) return;
    while (frameQueuedNotes() > 0) frameTick();
}

bool speakerCanSound(double hz) {
    return hz >= kLowestToneHz && hz <= kHighestToneHz;
}

}  // namespace

void playTune(std::string_view text) {
    parseTune(text, music, [](const Note& note) { queueWhenThereIsRoom(note); });
    waitInForeground();
}

int queuedNotes() {
    notePoll();
    return frameQueuedNotes();
}

void tone(double frequency, double ticks) {
    // No length (or no number at all) leaves nothing to sound.
    if (ticks > 0) {
        const double seconds = std::min(ticks, kLongestToneTicks) / kTicksPerSecond;
        const double hz = speakerCanSound(frequency) ? frequency : 0;
        queueWhenThereIsRoom(Note{hz, seconds, hz > 0 ? seconds : 0});
    }
    waitInForeground();
}

void resetSound() {
    music = MusicState{};
}

}  // namespace veldrox
