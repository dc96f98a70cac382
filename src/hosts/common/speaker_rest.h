#pragma once
// When the sound device's thread may rest. A device thread wakes for every buffer,
// silence included, and each wake-up costs more than the buffer's synthesis; so once
// the speaker has had nothing to play for a moment, the host holds the thread, and
// the next note lets it go at once. The moment's wait keeps a tune's short gaps from
// stopping and starting the thread.
namespace veldrox {

class SpeakerRest {
  public:
    static constexpr double kQuietSeconds = 0.25;

    // Game thread, as it waits for a frame, with the notes the speaker has still to
    // play: true once, when the thread should rest from now on.
    bool restNow(int pending, double now);
    // Game thread, as a note is queued: true when the thread was resting and must
    // be let go.
    bool wakeForNote();
    bool resting() const { return resting_; }

  private:
    bool resting_ = false;
    bool quiet_ = false;
    double quietSince_ = 0;
};

}  // namespace veldrox
