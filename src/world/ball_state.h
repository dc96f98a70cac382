#pragma once
// The state of the balls: the ball table and what the ball rules keep between frames.
#include <array>
#include <string>

#include "machine/screen.h"
#include "world/game_state.h"
#include "world/play_state.h"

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

// The balls in play: 100 slots of parallel arrays. Slot contents persist across
// levels: nothing clears a slot the level does not reuse.
struct BallTable {
    std::array<i16, kBallSlots> x{}, y{}, dx{}, dy{}, colour{}, size{}, width{}, height{}, kind{};
    std::array<SwarmTag, kBallSlots> swarmTag{};
    friend bool operator==(const BallTable&, const BallTable&) = default;
};

// The speed range looked up last.
struct SpeedRange {
    i16 minDx = 1, maxDx = 4, minDy = 1, maxDy = 4;
    friend bool operator==(const SpeedRange&, const SpeedRange&) = default;
};

// What the rules of the special kinds keep between frames. The ghost pulse runs
// from program start and no level resets it; the queen's reward is given once a level.
struct SpecialKindState {
    i16 ghostLevel = 0;
    float ghostCycleStart = 0;
    bool queenRewarded = false;
    // The Swarm queen of the current frame's turns, -1 when no Swarm ball is in play.
    i16 queenSlot = -1;
    friend bool operator==(const SpecialKindState&, const SpecialKindState&) = default;
};

// What the ball engine keeps between frames besides the shared tables.
struct BallEngineState {
    // The top-left corners of the first and the second magnet image.
    std::array<i16, 2> magnetImageX{}, magnetImageY{};
    // The magnet state at the end of the previous frame.
    MagnetMode previousMagnetState = MagnetMode::Idle;
    friend bool operator==(const BallEngineState&, const BallEngineState&) = default;
};

struct IsolationState {
    // The balls found isolated by the last count, read by the level-end tally.
    i16 isolatedCount = 0;
    friend bool operator==(const IsolationState&, const IsolationState&) = default;
};

inline constexpr int kPopupSlots = 3;

struct PopupSlot {
    std::string text;  // the digits shown; "" = free (six digits at most: no allocation)
    i16 x = 0, y = 0;
    i16 colour = 0;
    i16 secondsLeft = 0;
    Image background;  // what lay under the pop-up when it opened
    Image picture;     // the pop-up as drawn
    friend bool operator==(const PopupSlot&, const PopupSlot&) = default;
};

// The score pop-ups: up to three numbers shown on the playfield for a few seconds.
struct PopupTable {
    std::array<PopupSlot, kPopupSlots> slots;
    float popupTick = 0;  // seconds at the last countdown step
    friend bool operator==(const PopupTable&, const PopupTable&) = default;
};

// The World's groups of these kinds, by the names the rules use (world.cpp).
extern BallTable& balls;
extern SpeedRange& speedRange;
extern SpecialKindState& specialKinds;
extern BallEngineState& ballEngine;
extern IsolationState& isolation;
extern PopupTable& popups;

}  // namespace veldrox
