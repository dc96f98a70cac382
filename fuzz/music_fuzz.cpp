// Tunes in a row, one a line, played as the game plays them on the headless host:
// every note the speaker gets is one it can sound, and a foreground tune has
// played out when playTune returns.
#include <cmath>
#include <cstdint>

#include "fuzz_support.h"
#include "machine/machine.h"
#include "machine/music.h"
#include "machine/sound.h"

namespace {

using namespace veldrox;

void checkNote(const LoggedNote& logged) {
    const Note& n = logged.note;
    if (!std::isfinite(n.hz) || !std::isfinite(n.seconds) || !std::isfinite(n.soundSeconds))
        fuzz::fault("a note that is not a number");
    if (n.hz != 0 && (n.hz < 37 || n.hz > 32767)) fuzz::fault("a pitch the speaker cannot sound");
    if (n.seconds <= 0 || n.soundSeconds < 0 || n.soundSeconds > n.seconds + 1e-12)
        fuzz::fault("a note's lengths");
    if (n.hz == 0 && n.soundSeconds != 0) fuzz::fault("a rest that sounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto host = fuzz::freshProgram();
    // The player's modes as the tunes leave them, read by the same parser.
    MusicState modes;
    for (const auto& tune : fuzz::linesOf(data, size)) {
        const double before = host->elapsed();
        playTune(tune);
        parseTune(tune, modes, [](const Note&) {});
        const bool background = modes.background;
        const int queued = queuedNotes();
        if (queued < 0 || queued > kNoteQueueCapacity) fuzz::fault("the queue's length");
        if (!background && host->pendingNotes() != 0)
            fuzz::fault("a foreground tune returned before it had played out");
        if (host->elapsed() < before) fuzz::fault("the clock went back");
        host->takeNotes(checkNote);
    }
    return 0;
}
