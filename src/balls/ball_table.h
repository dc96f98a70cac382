#pragma once
// The balls in play: 100 slots of parallel arrays.
#include <array>

#include "shell/game_state.h"

namespace veldrox {

inline constexpr int kBallSlots = 100;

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

}  // namespace veldrox
