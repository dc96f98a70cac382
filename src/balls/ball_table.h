#pragma once
// The balls in play: 100 slots of parallel arrays.
#include <array>

#include "shell/game_state.h"

namespace veldrox {

inline constexpr int kBallSlots = 100;
inline constexpr int kBallKinds = 9;
// A Removed ball's x once its turn has parked it, outside every test.
inline constexpr i16 kParkedX = -10000;

enum BallKind : i16 {
    Removed = -1,
    Normal = 0,
    Deceptive = 1,
    Nuke = 2,
    Bloated = 3,
    Swarm = 4,
    Ghost = 5,
    Teleporting = 6,
    Bug = 7,
    Homing = 8,
};

// A Swarm ball's link: none, a loose drone ("0") or linked to the queen ("1").
enum class SwarmTag : i16 { None, Loose, Linked };

// Slot contents persist across levels: nothing clears a slot the level does not reuse.
struct BallTable {
    std::array<i16, kBallSlots> x{}, y{}, dx{}, dy{}, colour{}, size{}, width{}, height{}, kind{};
    std::array<SwarmTag, kBallSlots> swarmTag{};
};
inline BallTable balls;

// The speed range looked up last.
struct SpeedRange {
    i16 minDx = 1, maxDx = 4, minDy = 1, maxDy = 4;
};
inline SpeedRange speedRange;

// What the rules of the special kinds keep between frames. The ghost pulse runs
// from program start and no level resets it; the queen's reward is given once a level.
struct SpecialKindState {
    i16 ghostLevel = 0;
    float ghostCycleStart = 0;
    i16 queenRewarded = 0;
    // The Swarm queen of the current frame's turns, -1 when no Swarm ball is in play.
    i16 queenSlot = -1;
};
inline SpecialKindState specialKinds;

// The table all zero, the range and the special kinds' values as at program start.
void resetBallTable();

}  // namespace veldrox
