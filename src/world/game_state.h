#pragma once
// The state of a running game that every part of the program shares: one struct
// a group, each with its start values (the groups are members of the World).
#include <array>
#include <cstdint>

#include "world/lives_rules.h"
#include "world/multiplier_values.h"

namespace veldrox {

using i16 = std::int16_t;

// The cheats, in the order of their codes: the cheat keys, five lives once,
// unlimited lives, unlimited magnets and boosters, and one that does nothing.
enum class Cheat { CheatKeys, FiveLives, UnlimitedLives, UnlimitedStock, Nothing };
inline constexpr int kCheatCount = 5;

// Which cheats are on, looked up by name.
struct CheatFlags {
    std::array<bool, kCheatCount> on{};
    bool& operator[](Cheat cheat) { return on[static_cast<int>(cheat)]; }
    bool operator[](Cheat cheat) const { return on[static_cast<int>(cheat)]; }
    friend bool operator==(const CheatFlags&, const CheatFlags&) = default;
};

// What the magnet is doing; the numbers are those the simulator reports.
enum class MagnetMode : i16 {
    Idle = 0,
    Armed = -1,           // taken from the stock, its field previewed around the gun
    PushingSideways = 1,  // active, pushing the balls in its field left and right
    PushingUpDown = 2,    // active, pushing them up and down
};
constexpr bool isPushing(MagnetMode mode) {
    return mode == MagnetMode::PushingSideways || mode == MagnetMode::PushingUpDown;
}

// Where the level's bonus multiplier is; the numbers are those the simulator reports.
enum class MultiplierPlace : i16 { NotShownYet = 0, OnField = 1, Collected = -1, Expired = -2 };
inline constexpr i16 kHorizontal = 0;
inline constexpr i16 kVertical = 1;

struct GameState {
    double score = 0;
    double level = 0;
    double lives = kStartingLives;
    double bonus = 0;
    double levelStartBonus = 0;
    i16 bonusLevel = 0;
    i16 bonusSeconds = 0;
    i16 ballCount = 0;
    i16 ballTarget = 0;
    i16 turboCount = 0;
    i16 magnetCount = 0;
    // Off until a normal game switches it on; a custom game keeps its own choice.
    bool itemsOn = false;
    i16 mirrorSeconds = -1;
    i16 gunOrientation = kHorizontal;
    i16 soundOn = 1;
    // The flow of the program.
    bool customGame = false;
    bool customCancelled = false;
    bool gameOverShown = false;
    CheatFlags cheatFlags;
    friend bool operator==(const GameState&, const GameState&) = default;
};

// What the score's rules have counted so far: the score up to which extra lives were
// given, and the filled percentage already paid for.
struct ScoringState {
    double countedScore = 0;
    int paidPercent = 0;
    friend bool operator==(const ScoringState&, const ScoringState&) = default;
};

// The timed motion items and the Mirror.
struct MotionState {
    bool fastMotion = false;
    bool slowMotion = false;
    bool ballsPaused = false;
    i16 motionSeconds = -1;
    float motionTickTime = 0;
    float mirrorTickTime = 0;
    float mirrorDriftTime = 0;
    // The colour levels the Mirror drifts, red, green, blue.
    std::array<int, 3> mirrorLevels = {0, 0, 0};
    friend bool operator==(const MotionState&, const MotionState&) = default;
};

// Turbo boosters and magnets in use.
struct MagnetState {
    bool turboArmed = false;
    MagnetMode mode = MagnetMode::Idle;
    std::array<i16, 4> magnetField = {-10000, -10000, -10000, -10000};
    i16 magnetSecondsLeft = 0;
    float magnetTickTime = 0;
    float blinkTime = 0;
    MagnetMode modeShown = MagnetMode::Idle;
    friend bool operator==(const MagnetState&, const MagnetState&) = default;
};

// The bonus multiplier of a level.
struct MultiplierState {
    i16 multiplierX = -10000;
    i16 multiplierY = -10000;
    i16 multiplierValue = kFirstMultiplier;
    i16 multiplierShown = kFirstMultiplier;
    MultiplierPlace place = MultiplierPlace::NotShownYet;
    friend bool operator==(const MultiplierState&, const MultiplierState&) = default;
};

// The pointer and button state that the gun, the menus and the frame loop share.
struct PointerState {
    i16 gunX = 259;
    i16 gunY = 175;
    i16 mouseButtons = 0;
    friend bool operator==(const PointerState&, const PointerState&) = default;
};

// The World's groups of these kinds, by the names the rules use (world.cpp).
extern GameState& game;
extern ScoringState& scoring;
extern MotionState& motion;
extern MagnetState& magnets;
extern MultiplierState& multiplier;
extern PointerState& pointer;

}  // namespace veldrox
