/*
 * Works out the bonus of a completed level, adds it to the score and then reveals it line by line.
 * levelEndTally does all the arithmetic before it prints anything, leaving the results in the
 * shared tally, from which the printing helpers read. The labels appear together; each number is
 * then drawn and brought on screen by its own tallyTick. The status bar shows the new score last,
 * before the wait for a click.
 */
#include "flow/level_end.h"

#include <cmath>

#include "balls/isolation.h"
#include "balls/popups.h"
#include "balls/status_rules.h"
#include "base/conversions.h"
#include "flow/frame_loop.h"
#include "flow/isolation_points.h"
#include "flow/level_setup.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/fill_rules.h"
#include "screens/frame_input.h"
#include "screens/status_bar.h"
#include "world/ball_state.h"
#include "world/delay_mouse.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/multiplier_values.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/where.h"

namespace veldrox {
namespace {

constexpr int kTallyNumberColumn = 45;

void printLabel(int row, int column, const char* label) {
    locate(row, column);
    setTextColour(7);
    printText(label);
}

void printLabelledValue(int row, int column, const char* label, const std::string& value) {
    printLabel(row, column, label);
    setTextColour(10);
    printText(value, true);
}

void printTallyLabels(bool withMultiplier) {
    printLabel(7, 41, "SCORE");
    printText("", true);
    printLabelledValue(9, 15, "TIME BONUS:", numberString(game.bonus));
    printLabelledValue(11, 12, "OVER-ACHIEVER:", numberString(tally.over) + "%");
    printLabelledValue(13, 16, "ISOLATION:", isolationText());
    if (withMultiplier) {
        printLabel(15, 21, "   SUBTOTAL:");
        printLabel(17, 21, "TOTAL BONUS:");
    } else {
        printLabel(15, 21, "TOTAL BONUS:");
    }
}

// The multiplier is 0 only while the status bar is read and drawn, and is put back at once. The
// total is not affected, since levelEndTally has already computed it.
void revealMultiplierRow() {
    printTallyNumber(15, tally.subtotal);
    showMultiplier(16, 44);
    const i16 value = multiplier.multiplierValue;
    multiplier.multiplierValue = 0;
    const StatusReadings readings = runStatusRules(StatusMode::Multiplier);
    drawStatusBar(StatusMode::Multiplier, readings);
    multiplier.multiplierValue = value;
    tallyTick();
}

}  // namespace

// Each percent above kClearPercent adds its own points: 100 up to 90, 1000 from 91 to 95, 2500
// beyond. So 93 earns 3000 more than 90. A full 100 is a flat 20000, and a share not above
// kClearPercent earns 0. The cap keeps the sum within i16.
i16 overAchieverPointsFor(int filledPercent) {
    if (filledPercent == 100) return 20000;
    int sum = 0;
    for (int p = kClearPercent + 1; p <= filledPercent; ++p)
        sum += p <= 90 ? 100 : p <= 95 ? 1000 : 2500;
    return static_cast<i16>(std::min(sum, 32767));
}

// kHalfMultiplier is a marker and not a count, so it is tested before the loop. A subtotal of 1500
// becomes 750 with it and 4500 with a value of 3.
double applyMultiplier(double subtotal) {
    if (multiplier.place != MultiplierPlace::Collected) return subtotal;
    if (multiplier.multiplierValue == kHalfMultiplier) return subtotal / 2;
    double total = 0;
    for (int i = 0; i < multiplier.multiplierValue; ++i) total += subtotal;
    return total;
}

// numberString puts a blank before a positive number; it is dropped after the slash, giving " 3/12
// balls".
std::string isolationText() {
    return numberString(isolation.isolatedCount) + "/" +
           std::string(withoutLeadingBlank(numberString(game.ballCount))) + " balls";
}

// For 20000 the width is 5: printing starts at column 40 with the blank, and the digits fill 41 to
// 45.
void printTallyNumber(int row, double value) {
    const int width = static_cast<int>(withoutLeadingBlank(numberString(value)).size());
    setTextColour(4);
    locate(row, kTallyNumberColumn - width);
    printNumber(value, true);
}

void levelEndTally() {
    clearPopups();
    playEffect(Effect::LevelComplete, true);
    tally.over = field.filledPercent - kClearPercent;
    tally.overAchieverPoints = overAchieverPointsFor(field.filledPercent);
    countIsolatedBalls();
    tally.subtotal =
        tally.overAchieverPoints + game.bonus + kIsolatedBallPoints * isolation.isolatedCount;
    tally.totalBonus = applyMultiplier(tally.subtotal);
    // Only whole points reach the score: a halved 2469 gives 1234.5 and adds 1234.
    if (tally.totalBonus >= 1) game.score += std::floor(tally.totalBonus);
    delay(1000);
    waitForMusic();
    motion.fastMotion = motion.slowMotion = motion.ballsPaused = false;
    game.mirrorSeconds = 0;
    const StatusReadings quietReadings = runStatusRules(StatusMode::Quiet);
    drawStatusBar(StatusMode::Quiet, quietReadings);
    clearPlayfield();
    const bool withMultiplier = multiplier.place == MultiplierPlace::Collected;
    printTallyLabels(withMultiplier);
    showDrawingPage();
    printTallyNumber(9, game.bonus);
    tallyTick();
    printTallyNumber(11, tally.overAchieverPoints);
    tallyTick();
    printTallyNumber(13, kIsolatedBallPoints * isolation.isolatedCount);
    tallyTick();
    if (withMultiplier) revealMultiplierRow();
    // The row has to agree with printTallyLabels, which moves the total down to 17 when a subtotal
    // is shown.
    printTallyNumber(withMultiplier ? 17 : 15, tally.totalBonus);
    tallyTick();
    const StatusReadings scoreReadings = runStatusRules(StatusMode::Score);
    drawStatusBar(StatusMode::Score, scoreReadings);
    waitForClick(23, 25, 7);
}

void tallyTick() {
    showDrawingPage();
    playEffect(Effect::TallyLine, false);
    delay(100);
}

}  // namespace veldrox
