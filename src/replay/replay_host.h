#pragma once
// A host that plays a recording back: the clock readings, the note counts and the
// input come from the replay, in the order the program read them, and whatever the
// program shows, sounds or waits for goes to an output host (the window) or nowhere.
#include <optional>
#include <string>

#include "machine/host.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "replay/replay_format.h"

namespace veldrox {

// Thrown out of the host call at which the program leaves the recording (it asks for
// something the recording does not hold at that point): the program ends as when its
// window closes, and the replay says why (ReplayHost::message).
struct ReplayLeft : WindowClosed {
    const char* what() const noexcept override { return "the replay left the recording"; }
};

class ReplayHost final : public Host, public InputTap {
  public:
    struct Options {
        // Shows the pages, sounds the notes and gives the player's window events (the
        // window); nothing for a replay that is neither seen nor heard.
        Host* output = nullptr;
        // Waits on the output's clock for each recorded wait, so the replay runs at the
        // recorded speed; otherwise it never waits.
        bool atRecordedSpeed = false;
        // After this frame the replay holds the picture until the player ends it (with
        // an output at the recorded speed) or ends at once; -1 never.
        long long holdAtFrame = -1;
    };
    enum class Ending {
        Playing,
        Finished,  // the program ended where the recording did
        CutOff,    // the recording stops after a whole frame, without its end
        Stopped,   // the player ended it (Esc, closing the window, an end signal)
        Held,      // at Options::holdAtFrame
        Left,      // the program asked for something the recording does not hold there
        Damaged,   // the file could not be read on
    };

    // `reader` has read `header` and stands at the first record.
    ReplayHost(ReplayReader& reader, const ReplayHeader& header, Options options)
        : reader_(reader), options_(options), startTimeOfDay_(header.startTimeOfDay) {}

    double elapsed() override;
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override;
    void pumpInput() override;
    void queueNote(const Note& note) override;
    int pendingNotes() override;

    // Install as the input tap (setInputTap): the player's own input never reaches the
    // game; Esc or the window's closing ends the replay.
    bool pass(const InputEvent& event) override;

    // Once the program has ended (and its final state has been read): the state line
    // the recording ended with, which finishes the replay; nothing when the recording
    // has none or the replay ended before.
    std::optional<std::string> takeStoredEnd();

    Ending ending() const { return ending_; }
    // Why the replay ended, one line; "" while it plays and when it finished.
    const std::string& message() const { return message_; }

  private:
    // The next record, read ahead; nullptr at the end of the file (or a fault, which
    // ends the replay as Damaged).
    const ReplayRecord* peek();
    // The next record when it is of the kind the program asks for; input recorded
    // before it reaches the machine first. Leaves the recording (throws ReplayLeft)
    // when the record is another; nullptr once the replay has ended.
    const ReplayRecord* take(ReplayRecord::Kind wanted, const char* asking);
    [[noreturn]] void leave(const char* asking, const char* found);
    void end(Ending ending, std::string message);
    // The recording stops here, without its end: it was cut off.
    void endCutOff();
    void hold();

    ReplayReader& reader_;
    Options options_;
    double startTimeOfDay_;
    ReplayRecord ahead_;
    bool haveAhead_ = false;
    bool atEnd_ = false;
    Ending ending_ = Ending::Playing;
    std::string message_;
    bool stopAsked_ = false;
    double lastClock_ = 0;
    int lastNotes_ = 0;
    // The output's clock when the recording's clock read 0.
    std::optional<double> outputOffset_;
    const Page* lastPage_ = nullptr;
    AttributeColours lastColours_{};
};

}  // namespace veldrox
