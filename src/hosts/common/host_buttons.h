#pragma once
// The mouse buttons as a window or a page hands them to the machine. A button
// pressed and released within one pump stays down until the next one, so that the
// game sees even the shortest click (a touchpad's tap).

namespace veldrox {

class HostButtons {
  public:
    // At the start of a pump: lets go of the buttons released during the last one.
    void startPump();
    // A button (bit 1 left, 2 right) went down or came up.
    void press(int bit);
    void release(int bit);
    // The focus went elsewhere: a button let go of there would never come back up.
    void releaseAll();

  private:
    int down_ = 0;
    int pressedThisPump_ = 0;
    int releaseNextPump_ = 0;
};

}  // namespace veldrox
