#pragma once
// The rules that run at every redraw of the status bar, as one step before it: the
// extra lives, the filled percentage and its points, the unlimited stock, the lives
// and stock held at 99, the sounds of a life won and of the game lost, and the
// countdowns of the timed effects. They keep the order they have always had among
// the bar's rows, so every clock reading and sound comes at its old place; the values
// the bar shows from before a rule changed them come back in StatusReadings.
#include <array>
#include <optional>

#include "world/game_state.h"

namespace veldrox {

enum class StatusMode {
    Update = 0,      // redraw what changed; every frame
    Full = 1,        // redraw every row and the title, after the screen was cleared
    Multiplier = 2,  // no score or lives rows, but the collected multiplier
    Quiet = 3,       // no score, lives or multiplier rows; the score is always counted
    Score = 4,       // like Update, with the score row always printed
};

constexpr bool showsScoreAndLives(StatusMode mode) {
    return mode == StatusMode::Update || mode == StatusMode::Full || mode == StatusMode::Score;
}

// What the bar draws that the rules step read on its way, before a later rule changed
// it, and the clock readings the lives row blinks by.
struct StatusReadings {
    // The lives the row counts as shown: those last printed or, while the bonus is
    // still the level's starting bonus, those the level started with (no extra-life
    // sound for them).
    int livesShown = 0;
    // The score differed from the one extra lives were last counted from.
    bool scoreChanged = false;
    // The score before this step's fill points, which show at the next step.
    double score = 0;
    // Taken when the lives row is on the bar and its lives cannot be lost (a bonus
    // level, the unlimited-lives cheat): they show steady.
    std::optional<float> steadyLivesTime;
    // Taken when the lives row is redrawn, and only then: the blink's clock.
    std::optional<float> livesBlinkTime;
    // The stock counts before a count the bar redraws was held at 99.
    i16 turboCount = 0;
    i16 magnetCount = 0;
    // Fast Motion, Slow Motion and Pause as they were before the countdown.
    std::array<bool, 3> motionFlags{};
    // The Mirror was in force before the countdown (its last second still shows).
    bool mirrorInForce = false;
};

// Runs the rules of a redraw in `mode`, which decides the lives row's part, and
// returns what the bar needs from before they ran. It reads what the bar shows
// (world.statusBarShown) and never writes it.
StatusReadings runStatusRules(StatusMode mode);

}  // namespace veldrox
