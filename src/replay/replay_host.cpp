/*
 * Plays a recording back to the game in place of a live host, answering its clock, note-count and
 * input requests from the records in turn, through a single lookahead slot. An optional output
 * host shows the picture, takes the notes and paces playback; its own clock and input only steer
 * the replay. The game must ask in the recorded order, since a request that does not match the
 * next record ends the replay and throws. The first ending is the one kept, and from then on
 * readings repeat their last values and each input pump tells the game its window was closed.
 */
#include "replay/replay_host.h"

#include <algorithm>
#include <cstdio>

#include "base/end_signals.h"

namespace veldrox {

// Fills ahead_ at most once until haveAhead_ is cleared, so repeated calls give the same record.
// Null means the file's end or a fault; a fault also sets ending_, so callers must recheck that
// before they treat null as a plain end.
const ReplayRecord* ReplayHost::peek() {
    if (haveAhead_) return &ahead_;
    if (atEnd_) return nullptr;
    std::string error;
    switch (reader_.next(ahead_, error)) {
        case ReplayReader::Next::Record:
            haveAhead_ = true;
            return &ahead_;
        case ReplayReader::Next::EndOfFile:
            atEnd_ = true;
            return nullptr;
        case ReplayReader::Next::Fault:
            atEnd_ = true;
            end(Ending::Damaged, error);
            return nullptr;
    }
    return nullptr;
}

// Later calls change nothing: a damaged file found first is not overwritten by a stop asked for
// afterwards.
void ReplayHost::end(Ending ending, std::string message) {
    if (ending_ != Ending::Playing) return;
    ending_ = ending;
    message_ = std::move(message);
}

void ReplayHost::endCutOff() {
    end(Ending::CutOff,
        "the recording stops after frame " + std::to_string(frameCount()) + " (it was cut off)");
}

void ReplayHost::leave(const char* asking, const char* found) {
    end(Ending::Left, "the replay leaves the recording in frame " + std::to_string(frameCount()) +
                          ": the program " + asking + " where the recording holds " + found);
    // The throw keeps control from coming back to take, which uses the record right after its null
    // check.
    throw ReplayLeft{};
}

// The pointer returned is to ahead_, whose contents last only until the next peek reads over them,
// so callers copy what they need at once. Null means the replay is over.
const ReplayRecord* ReplayHost::take(ReplayRecord::Kind wanted, const char* asking) {
    if (ending_ != Ending::Playing) return nullptr;
    // Input taken in between two readings reaches the machine where it did then.
    while (const ReplayRecord* record = peek()) {
        if (record->kind != ReplayRecord::Kind::Input) break;
        deliverInput(record->input);
        haveAhead_ = false;
    }
    const ReplayRecord* record = peek();
    if (ending_ != Ending::Playing) return nullptr;
    if (record == nullptr && reader_.cutOff()) {
        endCutOff();
        return nullptr;
    }
    if (record == nullptr) leave(asking, "nothing more");
    if (record->kind != wanted) leave(asking, describe(record->kind).data());
    haveAhead_ = false;
    return record;
}

// The first reading ties recorded time to the output's clock, before any wait is worked out from
// it.
double ReplayHost::elapsed() {
    if (const ReplayRecord* record = take(ReplayRecord::Kind::Clock, "reads the clock")) {
        lastClock_ = record->clock;
        if (!outputAt_ && options_.output != nullptr) anchorToNow();
    }
    return lastClock_;
}

int ReplayHost::pendingNotes() {
    if (const ReplayRecord* record =
            take(ReplayRecord::Kind::Notes, "asks how many notes are queued"))
        lastNotes_ = record->notes;
    return lastNotes_;
}

void ReplayHost::sleepUntil(double t) {
    if (options_.output == nullptr || !options_.atRecordedSpeed || ending_ != Ending::Playing)
        return;
    waitOnOutput(outputTimeOf(t));
}

void ReplayHost::anchorToNow() {
    outputAt_ = options_.output->elapsed();
    recordedAt_ = lastClock_;
}

// Turns a recorded time into output time. With recordedAt_ 10, outputAt_ 50 and speed_ 4, recorded
// time 12 falls due at 50 + 2 / 4 = 50.5.
double ReplayHost::outputTimeOf(double recorded) {
    if (!outputAt_) anchorToNow();
    return *outputAt_ + (recorded - recordedAt_) / speed_;
}

bool ReplayHost::stopWanted() {
    // An end signal ends a replay as closing its window does.
    if (endSignalCaught()) stopAsked_ = true;
    return stopAsked_;
}

// The deadline is fixed on entry, so a speed key pressed during the wait takes effect from the
// next wait.
void ReplayHost::waitOnOutput(double until) {
    Host& output = *options_.output;
    // A frame at a time, the window's events taken in between: a long gap in the
    // recorded clock (a game left standing) ends at once on Esc or an end signal.
    while (!stopWanted()) {
        const double now = output.elapsed();
        if (now >= until) return;
        const double slice = std::min(until, now + kFrameSeconds);
        output.sleepUntil(slice);
        if (slice < until) output.pumpInput();
    }
}

// Only the page's address is kept, for redrawing while paused or held, so the page must outlive
// those loops.
void ReplayHost::present(const Page& page, const AttributeColours& colours,
                         const ChangedBoxes& changed) {
    lastPage_ = &page;
    lastColours_ = colours;
    if (options_.output != nullptr) options_.output->present(page, colours, changed);
}

void ReplayHost::queueNote(const Note& note) {
    // Faster or slower, the notes would pile up or run ahead of the picture.
    if (options_.output != nullptr && (!options_.atRecordedSpeed || speed_ == 1))
        options_.output->queueNote(note);
}

bool ReplayHost::pass(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // Tested before watched(), so a stop is noticed in an unwatched replay too.
    if (event.kind == Kind::WindowClosed || (event.kind == Kind::Character && event.value == 27) ||
        (event.kind == Kind::KeyboardByte && event.value == scan::Escape))
        stopAsked_ = true;
    if (!watched() || event.kind != Kind::Character) return false;
    if (event.value == ' ') {
        paused_ = !paused_;
        titleChanged_ = true;
    } else if (event.value == '.') {
        // Must come before paused_ is set: the first '.' in a running replay only pauses it, and
        // the next one steps.
        stepAsked_ = paused_;
        paused_ = true;
        titleChanged_ = true;
    } else if (event.value >= '1' && event.value < '1' + static_cast<int>(kSpeeds.size())) {
        speed_ = kSpeeds[static_cast<std::size_t>(event.value - '1')];
        // The time already waited stays as it was; from here on at the new speed.
        if (outputAt_) anchorToNow();
        titleChanged_ = true;
    }
    return false;
}

void ReplayHost::updateTitle() {
    titleChanged_ = false;
    std::array<char, 160> title{};
    // Exact comparison works because these speeds are powers of two. A speed not named here would
    // be shown as 1.
    const char* speed = speed_ == 0.25 ? "1/4" : speed_ == 4 ? "4" : speed_ == 16 ? "16" : "1";
    if (paused_)
        std::snprintf(title.data(), title.size(),
                      "VELDROX replay: paused at frame %lld - Space goes on, . steps a frame, "
                      "1-4 speed, Esc ends",
                      frameCount());
    else
        std::snprintf(title.data(), title.size(),
                      "VELDROX replay at %sx - Space pauses, . steps a frame, 1-4 speed 1/4x 1x "
                      "4x 16x, Esc ends",
                      speed);
    options_.output->showTitle(title.data());
}

// Holds the game inside its input pump, taking no records, until Space, a step or a stop. After a
// step paused_ stays true, so the next frame's pump comes back here.
void ReplayHost::waitWhilePaused() {
    Host& output = *options_.output;
    updateTitle();  // the frame it is paused at
    while (paused_ && !stepAsked_ && !stopWanted()) {
        if (titleChanged_) updateTitle();
        if (lastPage_ != nullptr) output.present(*lastPage_, lastColours_, ChangedBoxes{});
        output.sleepUntil(output.elapsed() + kFrameSeconds);
        output.pumpInput();
    }
    // A step: the next frame's pause names it.
    if (paused_) titleChanged_ = false;
    stepAsked_ = false;
    // The pause is not made up for afterwards.
    if (outputAt_) anchorToNow();
}

void ReplayHost::pumpInput() {
    // The window's own events: its picture and size are kept up, and the tap keeps
    // the player's input from the game.
    if (options_.output != nullptr) options_.output->pumpInput();
    if (stopWanted())
        end(Ending::Stopped, "the replay was stopped in frame " + std::to_string(frameCount()));
    if (take(ReplayRecord::Kind::FrameEnd, "takes in a frame's input") != nullptr) {
        // The hold comes before the peek, so a replay held at the last whole frame of a cut-off
        // recording ends as Held, not CutOff.
        if (frameCount() == options_.holdAtFrame) {
            hold();
        } else if (peek() == nullptr && reader_.cutOff()) {
            endCutOff();
        } else if (watched()) {
            if (paused_) waitWhilePaused();
            if (titleChanged_ || frameCount() == 1) updateTitle();
        }
    }
    // Reached in the same call that ended the replay, so the game hears of it without another
    // frame.
    if (ending_ != Ending::Playing) deliverInput({InputEvent::Kind::WindowClosed});
}

// With no window, or no page shown yet, this ends the replay at once.
void ReplayHost::hold() {
    Host* output = options_.output;
    if (watched() && lastPage_ != nullptr) {
        std::fprintf(stderr,
                     "veldrox: the replay holds at frame %lld; Esc or closing the window ends "
                     "it.\n",
                     frameCount());
        while (!stopWanted()) {
            // The page as last shown: nothing of it changed since.
            output->present(*lastPage_, lastColours_, ChangedBoxes{});
            output->sleepUntil(output->elapsed() + kFrameSeconds);
            output->pumpInput();
        }
    }
    end(Ending::Held, "the replay held at frame " + std::to_string(frameCount()));
}

// Gives the recorded final state line only when the End record is next. Unlike take, it delivers
// no input on the way, so a leftover Input record counts as leaving the recording; and it reports
// that without throwing.
std::optional<std::string> ReplayHost::takeStoredEnd() {
    if (ending_ != Ending::Playing) return std::nullopt;
    const ReplayRecord* record = peek();
    if (ending_ != Ending::Playing) return std::nullopt;
    if (record == nullptr) {
        endCutOff();
        return std::nullopt;
    }
    if (record->kind != ReplayRecord::Kind::End) {
        end(Ending::Left, "the program ended in frame " + std::to_string(frameCount()) +
                              ", where the recording goes on with " +
                              std::string(describe(record->kind)));
        return std::nullopt;
    }
    haveAhead_ = false;
    end(Ending::Finished, "");
    return ahead_.stateLine;
}

}  // namespace veldrox
