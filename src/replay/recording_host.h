#pragma once
// A host around another host that writes down everything the program reads from it
// (the clock, the note counts, every input event) while passing it all on, so the
// game plays exactly as it would without it.
#include <string_view>

#include "machine/host.h"
#include "machine/input_events.h"
#include "replay/replay_format.h"

namespace veldrox {

class RecordingHost final : public Host, public InputTap {
  public:
    // `writer` has been given the header, whose start time of day is inner's.
    RecordingHost(Host& inner, ReplayWriter& writer)
        : inner_(inner), writer_(writer), startTimeOfDay_(inner.startTimeOfDay()) {}

    double elapsed() override {
        const double now = inner_.elapsed();
        writer_.clock(now);
        return now;
    }
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override { inner_.sleepUntil(t); }
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override {
        inner_.present(page, colours, changed);
    }
    // The frame's input, then its end; the frame's records go to the file.
    void pumpInput() override {
        inner_.pumpInput();
        writer_.frameEnd();
    }
    void queueNote(const Note& note) override { inner_.queueNote(note); }
    int pendingNotes() override {
        const int count = inner_.pendingNotes();
        writer_.notes(count);
        return count;
    }

    // Install as the input tap (setInputTap) to record the input.
    bool pass(const InputEvent& event) override {
        writer_.input(event);
        return true;
    }

    // At the program's normal end: the end record with the final state line.
    void finish(std::string_view stateLine) { writer_.end(stateLine); }

  private:
    Host& inner_;
    ReplayWriter& writer_;
    double startTimeOfDay_;
};

}  // namespace veldrox
