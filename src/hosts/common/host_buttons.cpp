/*
 * Keeps a mask of held buttons and passes it to hostMouseButtons, holding back a release that
 * comes in the same pump as its press until startPump begins the next one.
 */
#include "hosts/common/host_buttons.h"

#include "machine/input_events.h"

namespace veldrox {

void HostButtons::startPump() {
    if (releaseNextPump_ != 0) {
        down_ &= ~releaseNextPump_;
        releaseNextPump_ = 0;
        hostMouseButtons(down_);
    }
    pressedThisPump_ = 0;
}

void HostButtons::press(int bit) {
    down_ |= bit;
    pressedThisPump_ |= bit;
    // Pressing again cancels the waiting release, or the next startPump would let go of a button
    // still held.
    releaseNextPump_ &= ~bit;
    hostMouseButtons(down_);
}

void HostButtons::release(int bit) {
    if ((pressedThisPump_ & bit) != 0) {
        releaseNextPump_ |= bit;
        return;
    }
    down_ &= ~bit;
    hostMouseButtons(down_);
}

void HostButtons::releaseAll() {
    if (down_ != 0) {
        down_ = 0;
        hostMouseButtons(0);
    }
    releaseNextPump_ = 0;
}

}  // namespace veldrox
