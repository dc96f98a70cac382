#pragma once
// The game's host in a web page, built with emscripten: the picture in a canvas, the
// browser's clock, its key and mouse events, the speaker through Web Audio and one
// file kept in the browser's storage. The browser's half of it is web/host_library.js.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "hosts/common/audio_feed.h"
#include "hosts/common/note_schedule.h"
#include "machine/host.h"

namespace veldrox {

// Makes the page's host. `keptFile`, a file of the current directory, is kept in the
// browser's storage: it is put back from there now and stored whole each time it
// has changed.
std::unique_ptr<Host> makeWebHost(const std::string& keptFile);

// Whether the page is going away (closed, reloaded, left); the program has been
// told that its window closed and is not to be started again.
bool webPageClosing();

// Stores the kept file at once when it changed since it was last stored, merged
// with what other pages stored meanwhile (data_file_merge.h).
void keepWebFile();

// Puts the stored copy of the kept file back, as a new start of the program reads
// it: other pages may have stored theirs since.
void restoreWebFile();

class Speaker;

// The web host's sound (web_sound.cpp). Browsers let a page make sound only after
// the player's first click or key, so notes are only timed until then; once the
// audio output is there, the speaker's samples are made a little ahead of it.
class WebSound {
  public:
    WebSound();
    ~WebSound();
    WebSound(const WebSound&) = delete;
    WebSound& operator=(const WebSound&) = delete;

    // `now` is the host's elapsed time, which the silent schedule runs on.
    void queue(const Note& note, double now);
    int pending(double now);
    // Makes and sends the samples the output will want next; called often.
    void feed(double now);
    // The audio output is ready at this rate (called from the page's script).
    void outputReady(int sampleRate);

  private:
    bool takeUpSpeaker(double now);

    NoteSchedule silence_;
    int outputRate_ = 0;
    std::unique_ptr<Speaker> speaker_;
    std::unique_ptr<AudioFeed> feed_;
    std::array<std::int16_t, 2048> samples_{};
    // The output frame after the last sample sent to the worklet.
    std::int64_t sentUntil_ = 0;
};

}  // namespace veldrox
