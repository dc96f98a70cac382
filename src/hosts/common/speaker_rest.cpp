#include "hosts/common/speaker_rest.h"

namespace veldrox {

bool SpeakerRest::restNow(int pending, double now) {
    if (resting_) return false;
    if (pending > 0) {
        quiet_ = false;
        return false;
    }
    if (!quiet_) {
        quiet_ = true;
        quietSince_ = now;
    }
    // A clock that went back starts the quiet again rather than ending it early.
    if (now < quietSince_) quietSince_ = now;
    if (now - quietSince_ < kQuietSeconds) return false;
    resting_ = true;
    return true;
}

bool SpeakerRest::wakeForNote() {
    quiet_ = false;
    const bool wasResting = resting_;
    resting_ = false;
    return wasResting;
}

}  // namespace veldrox
