#include "replay/replay_host.h"

#include <cstdio>

namespace veldrox {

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
    throw ReplayLeft{};
}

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

double ReplayHost::elapsed() {
    if (const ReplayRecord* record = take(ReplayRecord::Kind::Clock, "reads the clock")) {
        lastClock_ = record->clock;
        if (!outputOffset_ && options_.output != nullptr)
            outputOffset_ = options_.output->elapsed() - lastClock_;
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
    if (!outputOffset_) outputOffset_ = options_.output->elapsed() - lastClock_;
    options_.output->sleepUntil(t + *outputOffset_);
}

void ReplayHost::present(const Page& page, const AttributeColours& colours,
                         const ChangedBoxes& changed) {
    lastPage_ = &page;
    lastColours_ = colours;
    if (options_.output != nullptr) options_.output->present(page, colours, changed);
}

void ReplayHost::queueNote(const Note& note) {
    if (options_.output != nullptr) options_.output->queueNote(note);
}

bool ReplayHost::pass(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (event.kind == Kind::WindowClosed || (event.kind == Kind::Character && event.value == 27) ||
        (event.kind == Kind::KeyboardByte && event.value == scan::Escape))
        stopAsked_ = true;
    return false;
}

void ReplayHost::pumpInput() {
    // The window's own events: its picture and size are kept up, and the tap keeps
    // the player's input from the game.
    if (options_.output != nullptr) options_.output->pumpInput();
    if (stopAsked_)
        end(Ending::Stopped, "the replay was stopped in frame " + std::to_string(frameCount()));
    if (take(ReplayRecord::Kind::FrameEnd, "takes in a frame's input") != nullptr) {
        if (frameCount() == options_.holdAtFrame) {
            hold();
        } else if (peek() == nullptr && reader_.cutOff()) {
            endCutOff();
        }
    }
    if (ending_ != Ending::Playing) deliverInput({InputEvent::Kind::WindowClosed});
}

void ReplayHost::hold() {
    Host* output = options_.output;
    if (output != nullptr && options_.atRecordedSpeed && lastPage_ != nullptr) {
        std::fprintf(stderr,
                     "veldrox: the replay holds at frame %lld; Esc or closing the window ends "
                     "it.\n",
                     frameCount());
        while (!stopAsked_) {
            // The page as last shown: nothing of it changed since.
            output->present(*lastPage_, lastColours_, ChangedBoxes{});
            output->sleepUntil(output->elapsed() + kFrameSeconds);
            output->pumpInput();
        }
    }
    end(Ending::Held, "the replay held at frame " + std::to_string(frameCount()));
}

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
