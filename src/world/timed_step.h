#pragma once
// Every timed step of the game fires when at least its interval has passed since
// the time it stored, or when the clock has gone back past midnight, so nothing
// stalls at midnight.
#include "machine/clock.h"

namespace veldrox {

inline bool hasPassed(float now, float since, float interval) {
    return now >= since + interval || now < since;
}

// Reads the clock; when the step is due, stores the time and answers true.
inline bool stepDue(float& stored, float interval) {
    const float now = seconds();
    if (!hasPassed(now, stored, interval)) return false;
    stored = now;
    return true;
}

}  // namespace veldrox
