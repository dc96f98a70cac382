#pragma once
// The libraries behind the window and the sound (the sound system's, the display's,
// the graphics driver's) write notes of their own to stderr while they start: eight
// lines on a machine without a sound card, one when there is no display. What the
// player needs is the game's own line, which names the cause; so while such a library
// starts, its output goes nowhere.
namespace veldrox {

class QuietStderr {
  public:
    // From now on stderr leads to /dev/null (when that can be opened).
    QuietStderr();
    // stderr leads where it led before.
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace veldrox
