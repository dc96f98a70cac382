#include "play/magnets.h"

#include "platform/clock.h"
#include "play/gun_laser.h"
#include "shell/game_state.h"

namespace veldrox {

int blinkColour() {
    int colour = 0;
    const float now = seconds();
    if (now >= magnets.blinkTime + 0.1f) {
        if (magnets.turboArmed == 1 && laser.laserOn == 0) colour = 10;
        if (magnets.magnetState == -1) colour = 12;
    }
    if (now >= magnets.blinkTime + 0.3f || now < magnets.blinkTime) magnets.blinkTime = now;
    return colour;
}

}  // namespace veldrox
