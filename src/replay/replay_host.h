#pragma once
// A host that plays a recording back: the clock readings, the note counts and the
// input come from the replay, in the order the program read them, and whatever the
// program shows, sounds or waits for goes to an output host (the window) or nowhere.
#include <array>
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
        // A player watches the output (the window): a replay held at a frame waits for
        // them to end it, and their keys pause, step and change the speed.
        bool playerWatches = false;
        // After this frame the replay holds the picture until the player ends it (when
        // one watches) or ends at once; -1 never.
        long long holdAtFrame = -1;
        // How many times the recorded speed the replay runs at, when it waits at all
        // (kSpeeds); the keys change it while it plays.
        double speed = 1;
    };
    // The speeds a replay is watched at, slowest first; the keys 1 to 4 choose them.
    static constexpr std::array<double, 4> kSpeeds = {0.25, 1, 4, 16};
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
        : reader_(reader),
          options_(options),
          startTimeOfDay_(header.startTimeOfDay),
          speed_(options.speed) {}

    double elapsed() override;
    double startTimeOfDay() override { return startTimeOfDay_; }
    void sleepUntil(double t) override;
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override;
    void pumpInput() override;
    void queueNote(const Note& note) override;
    int pendingNotes() override;

    // Install as the input tap (setInputTap): the player's own input never reaches the
    // game; Esc or the window's closing ends the replay. Watched at the recorded speed,
    // Space pauses and goes on, '.' steps one frame (pausing first), 1 to 4 choose the
    // speed (kSpeeds); the window's title names them.
    bool pass(const InputEvent& event) override;

    double speed() const { return speed_; }
    bool paused() const { return paused_; }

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
    // The player asked to stop, or an end signal came.
    bool stopWanted();
    // Waits until the output's clock reads `until`, or a stop is wanted.
    void waitOnOutput(double until);
    // Watched: the output waits for the recording and takes the player's keys.
    bool watched() const {
        return options_.output != nullptr && options_.atRecordedSpeed && options_.playerWatches;
    }
    // The output's clock for a reading of the recorded clock, at the speed.
    double outputTimeOf(double recorded);
    // From now on the recording's clock at lastClock_ is the output's now.
    void anchorToNow();
    // While paused: the last picture held until the player goes on, steps or stops.
    void waitWhilePaused();
    void updateTitle();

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
    // The output's clock at which the recording's clock read recordedAt_; the two run
    // at speed_ to one from there.
    std::optional<double> outputAt_;
    double recordedAt_ = 0;
    double speed_ = 1;
    bool paused_ = false;
    bool stepAsked_ = false;
    bool titleChanged_ = false;
    const Page* lastPage_ = nullptr;
    AttributeColours lastColours_{};
};

}  // namespace veldrox
