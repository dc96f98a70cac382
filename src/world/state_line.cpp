/*
 * Collects the clock, the frame count and the values of the state groups as ordered name and value
 * texts, then joins them into one line. stateLine takes everything from stateValues, so a new
 * entry there also appears in the line, at the same place.
 */
#include "world/state_line.h"

#include <cstdio>

#include "base/conversions.h"
#include "machine/clock.h"
#include "machine/machine.h"
#include "machine/text.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Pairs are separated by blanks, so a blank in front of a number would part it from its name. The
// copy is made in the same expression, while the result of numberString is still alive.
std::string plain(double value) {
    return std::string(withoutLeadingBlank(numberString(value)));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> stateValues() {
    char secondsText[32];
    // Always two decimals, so 3.14159 reads "3.14"; the size passed keeps the text within the
    // buffer.
    std::snprintf(secondsText, sizeof secondsText, "%.2f", clockReading());
    return {
        {"frame", std::to_string(frameCount())},
        {"seconds", secondsText},
        {"where", std::string(whereNow)},
        {"level", plain(game.level)},
        {"score", plain(game.score)},
        {"lives", plain(game.lives)},
        {"bonus", plain(game.bonus)},
        {"levelStartBonus", plain(game.levelStartBonus)},
        {"bonusLevel", plain(game.bonusLevel)},
        {"bonusSeconds", plain(game.bonusSeconds)},
        {"filledPercent", plain(field.filledPercent)},
        {"filledArea", plain(field.filledArea)},
        {"ballCount", plain(game.ballCount)},
        {"ballTarget", plain(game.ballTarget)},
        {"turboCount", plain(game.turboCount)},
        {"magnetCount", plain(game.magnetCount)},
        {"itemsOn", plain(game.itemsOn)},
        {"soundOn", plain(game.soundOn)},
        {"gunX", plain(pointer.gunX)},
        {"gunY", plain(pointer.gunY)},
        {"gunOrientation", plain(game.gunOrientation)},
        {"laserOn", plain(laser.laserOn)},
        {"magnetState", plain(static_cast<int>(magnets.mode))},
        {"multiplierState", plain(static_cast<int>(multiplier.place))},
        {"multiplierValue", plain(multiplier.multiplierValue)},
        {"motionSeconds", plain(motion.motionSeconds)},
        {"mirrorSeconds", plain(game.mirrorSeconds)},
        {"gameOverShown", plain(game.gameOverShown)},
        {"customGame", plain(game.customGame)},
    };
}

// Each pair brings its own blank in front, so the line has none at its end.
std::string stateLine() {
    std::string line = "state";
    for (const auto& [name, value] : stateValues()) line += " " + name + "=" + value;
    return line;
}

}  // namespace veldrox
