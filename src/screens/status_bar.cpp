#include "screens/status_bar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "balls/ball_kinds.h"
#include "balls/ball_table.h"
#include "platform/clock.h"
#include "platform/decimal.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "play/block_table.h"
#include "play/items.h"
#include "screens/palette_effects.h"
#include "screens/sound_effects.h"
#include "screens/text_cells.h"
#include "shell/game_state.h"
#include "shell/sprites.h"
#include "shell/timed_step.h"

namespace veldrox {
namespace {

constexpr int kLeftColumn = 66;
constexpr int kLastColumn = 80;
constexpr int kCountColumn = 68;  // turbo count, motion and Mirror seconds
constexpr int kMagnetCountColumn = 75;
constexpr int kPercentColumn = 69;

constexpr int kTitleRow = 1;
constexpr int kLevelRow = 3;
constexpr int kPercentRow = 5;
constexpr int kTimeRow = 5;
constexpr int kScoreRow = 7;
constexpr int kBonusRow = 9;
constexpr int kMultiplierRow = 17;
constexpr int kMotionRow = 19;
constexpr int kMirrorRow = 21;

// The rows that move up in a bonus level, which has no bonus row and no bar.
struct Layout {
    int lives, stock, sound;
};
constexpr Layout kNormalLayout = {11, 13, 15};
constexpr Layout kBonusLevelLayout = {9, 11, 13};

constexpr int kStatusAttr = 9;
constexpr int kTitleAttr = 8;
constexpr int kDimLivesAttr = 8;  // lives that cannot be lost

constexpr double kPointsPerExtraLife = 50000;
constexpr double kMostLives = 99;
constexpr i16 kMostStock = 99;
constexpr int kFullBarPercent = 80;
constexpr float kBlinkSeconds = 0.1f;
constexpr float kCountdownSeconds = 1;

constexpr int kGameLostEffect = 4;
constexpr int kExtraLifeEffect = 12;

constexpr int kUnlimitedLivesCheat = 2;
constexpr int kUnlimitedStockCheat = 3;
constexpr i16 kMultiplierCollected = -1;

// The percentage bar and the boxes the icons are cleared with.
constexpr int kBarX = 520, kBarY = 56, kBarHeight = 13, kBarWidth = 72;
constexpr int kBarClearRight = 590, kBarClearBottom = 68;
constexpr int kIconX = 520;
constexpr int kMagnetIconX = 576;
constexpr int kMotionBoxTop = 252, kMotionBoxRight = 529, kMotionBoxBottom = 263;
constexpr int kMotionIconY = 254, kPauseIconY = 255;
constexpr int kMirrorIconY = 280, kMirrorBoxRight = 530, kMirrorBoxBottom = 290;

// The multiplier's colour by value 0-4; 0 erases.
constexpr std::array<int, 5> kMultiplierAttr = {0, 11, 10, 9, 14};
constexpr char kOneHalfGlyph = static_cast<char>(171);

// What the bar shows now, so that only rows whose values changed are printed.
struct Shown {
    int level = 0;
    int time = 0;
    double score = 0;
    double bonus = 0;
    int lives = 0;
    int percent = 0;
    int turbo = 0;
    int magnets = 0;
    int sound = 0;
    std::array<int, 3> motionFlags{};  // Fast Motion, Slow Motion, Pause
    float blinkTime = 0;
    int blinkState = 0;
};
Shown shown;

// One row's text put together in place, so that drawing a row never allocates.
struct RowText {
    std::array<char, 64> chars{};
    int length = 0;

    RowText& add(std::string_view s) {
        const int n = std::min(static_cast<int>(s.size()), static_cast<int>(chars.size()) - length);
        std::copy_n(s.data(), n, chars.data() + length);
        length += n;
        return *this;
    }
    RowText& add(char c) { return add(std::string_view(&c, 1)); }
    // The number's string form: a blank or "-", then the digits.
    RowText& addNumber(double value);
    // The digits alone, without the leading blank of a positive number.
    RowText& addDigits(double value);
    // The printed form of a number: its string form and one blank.
    RowText& addNumberText(double value) { return addNumber(value).add(' '); }
    // Blanks after the text, which starts at `column`, up to and including column 80.
    RowText& addBlanksToEdge(int column) {
        while (column + length <= kLastColumn && length < static_cast<int>(chars.size())) add(' ');
        return *this;
    }
    std::string_view view() const { return {chars.data(), static_cast<std::size_t>(length)}; }
};

RowText& RowText::addNumber(double value) {
    NumberBuffer buffer;
    return add(formatNumber(value, buffer));
}

RowText& RowText::addDigits(double value) {
    RowText number;
    number.addNumber(value);
    std::string_view digits = number.view();
    if (digits.front() == ' ') digits.remove_prefix(1);
    return add(digits);
}

// Prints a labelled value at column 66 and blanks out the rest of the row.
void printRow(int row, RowText& text) {
    locate(row, kLeftColumn);
    printText(text.addBlanksToEdge(kLeftColumn).view(), true);
}

// Halves go to the even neighbour (the default rounding mode). Held within int's
// range, so that a runaway value (lives grown by a huge score) converts safely.
int rounded(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 2e9;
    return static_cast<int>(std::nearbyint(std::clamp(value, -kLimit, kLimit)));
}

bool inBonusLevel() {
    return game.bonusLevel != 0;
}

bool printsScoreAndLives(StatusMode mode) {
    return mode == StatusMode::Update || mode == StatusMode::Full || mode == StatusMode::Score;
}

void printTitle() {
    locate(kTitleRow, kLeftColumn);
    setTextColour(kTitleAttr);
    printText("V E L D R O X");
}

void showLevel(bool full) {
    const int level = rounded(game.level);
    if (level == shown.level && !full) return;
    shown.level = level;
    RowText text;
    if (inBonusLevel()) {
        text.add("BONUS LEVEL").addNumberText(game.bonusLevel);
    } else {
        text.add("LEVEL:").addNumberText(game.level).add("  ");
    }
    locate(kLevelRow, kLeftColumn);
    printText(text.view(), true);
}

void showTime(bool full) {
    if (game.bonusSeconds == shown.time && !full) return;
    shown.time = game.bonusSeconds;
    RowText text;
    printRow(kTimeRow, text.add("TIME:").addNumber(game.bonusSeconds));
}

// The lives a counter stepping from `from` + 1 up to `to` meets at the multiples
// of 50000 above 0 (0 itself brings none). A counter starting from a half point
// never meets a whole multiple.
double extraLivesBetween(double from, double to) {
    if (from != std::floor(from)) return 0;
    const auto livesUpTo = [](double score) {
        return std::max(0.0, std::floor(score / kPointsPerExtraLife));
    };
    return livesUpTo(to) - livesUpTo(from);
}

void countScore(StatusMode mode) {
    if (game.score > shown.score) game.lives += extraLivesBetween(shown.score, game.score);
    if (printsScoreAndLives(mode)) {
        RowText text;
        printRow(kScoreRow, text.add("SCORE:").addNumber(game.score));
    }
    shown.score = game.score;
}

void showBonus(bool full) {
    if (game.bonus == shown.bonus && !full) return;
    shown.bonus = game.bonus;
    RowText text;
    printRow(kBonusRow, text.add("BONUS:").addNumber(game.bonus));
}

// Only the last life (lives 0) blinks; lives that cannot be lost show dimmed and steady.
void showLives(bool full, int row) {
    if (inBonusLevel() || game.cheatFlags[kUnlimitedLivesCheat] == 1) {
        setTextColour(kDimLivesAttr);
        shown.blinkTime = seconds();
        shown.blinkState = 1;
    }
    if (rounded(game.lives) == shown.lives && !full && game.lives != 0) return;
    game.lives = std::min(game.lives, kMostLives);
    if (game.lives != shown.lives && game.lives < 0) playEffect(kGameLostEffect, 1);
    const float now = seconds();
    if (hasPassed(now, shown.blinkTime, kBlinkSeconds)) {
        shown.blinkState ^= 1;
        shown.blinkTime = now;
    }
    if (game.lives > 0) shown.blinkState = 1;
    if (shown.lives < game.lives) playEffect(kExtraLifeEffect, 1);
    shown.lives = rounded(game.lives);
    if (shown.blinkState == 1 && game.lives >= 0) {
        RowText text;
        printRow(row, text.add("LIVES:").addNumber(game.lives));
    } else {
        locate(row, kLeftColumn);
        printText("         ");
    }
}

// Points per percent filled: 10 up to level 9, then 10 more every five levels.
double fillPointsPerPercent() {
    if (game.level < 5) return 10;
    return 10 * std::floor(game.level / 5);
}

void showPercent(bool full) {
    const int percent = field.filledPercent;
    if (percent == shown.percent && !full) return;
    if (percent > shown.percent) game.score += (percent - shown.percent) * fillPointsPerPercent();
    shown.percent = percent;
    fillBox(kBarX, kBarY, kBarClearRight, kBarClearBottom, 0);
    RowText label;
    label.addDigits(percent).add('%');
    RowText text = label;
    locate(kPercentRow, kPercentColumn);
    printText(text.add(' ').view(), true);
    const int colour = percent >= kFullBarPercent ? kStatusAttr : fillColour.fillAttr;
    drawPercentBar(kBarX, kBarY, kBarHeight, kBarWidth, label.view(), colour, colour);
}

void showStockCount(i16& count, int& shownCount, const Image& image, int imageX, int column,
                    int row, bool full) {
    if (count == shownCount && !full) return;
    shownCount = count;
    count = std::min(count, kMostStock);
    putImage(imageX, cellY(row) + 2, image, PutMode::Pset);
    RowText text;
    text.add('=').addNumber(count);
    if (count <= 9) text.add(' ');
    locate(row, column);
    printText(text.view());
}

void showStock(bool full, int row) {
    if (game.cheatFlags[kUnlimitedStockCheat] == 1) {
        game.turboCount = kMostStock;
        game.magnetCount = kMostStock;
    }
    showStockCount(game.turboCount, shown.turbo, sprites.turboImage, kIconX, kCountColumn, row,
                   full);
    showStockCount(game.magnetCount, shown.magnets, sprites.magnetImage, kMagnetIconX,
                   kMagnetCountColumn, row, full);
}

void showSound(bool full, int row) {
    if (game.soundOn == shown.sound && !full) return;
    shown.sound = game.soundOn;
    locate(row, kLeftColumn);
    printText(game.soundOn != 0 ? "SOUND: ON " : "SOUND: OFF", true);
}

// Prints a countdown's seconds at column 68, attribute 9.
void printSeconds(int row, i16 secondsLeft) {
    RowText text;
    text.addDigits(secondsLeft).add(' ');
    locate(row, kCountColumn);
    printText(text.view(), true);
}

// Every ball in play moves at a speed of its kind's normal range again. Slots from
// ballCount on are not in play and draw no speeds.
void restoreNormalSpeeds() {
    for (int i = 0; i < game.ballCount; ++i) {
        if (balls.kind[i] == Removed) continue;
        drawSpeedX(i);
        drawSpeedY(i);
    }
}

// Runs on every call while no motion item is in force.
void endMotionEffects() {
    if (motion.fastMotion == 1 || motion.slowMotion == 1) {
        motion.fastMotion = 0;
        motion.slowMotion = 0;
        restoreNormalSpeeds();
    }
    motion.ballsPaused = 0;
    locate(kMotionRow, kCountColumn);
    printText("  ", true);
}

void showMotion(bool full) {
    const std::array<i16, 3> flags = {motion.fastMotion, motion.slowMotion, motion.ballsPaused};
    const std::array<const Image*, 3> icons = {&sprites.fastImage, &sprites.slowImage,
                                               &sprites.pauseImage};
    constexpr std::array<int, 3> iconY = {kMotionIconY, kMotionIconY, kPauseIconY};
    const bool changed = full || !std::equal(flags.begin(), flags.end(), shown.motionFlags.begin());
    if (changed) fillBox(kIconX, kMotionBoxTop, kMotionBoxRight, kMotionBoxBottom, 0);
    for (int i = 0; i < 3; ++i) {
        if (flags[i] == shown.motionFlags[i] && !full) continue;
        if (flags[i] == 1) putImage(kIconX, iconY[i], *icons[i], PutMode::Pset);
        shown.motionFlags[i] = flags[i];
    }
    if (flags == std::array<i16, 3>{}) motion.motionSeconds = -1;
    if (motion.motionSeconds > -1) {
        const float now = seconds();
        if (hasPassed(now, motion.motionTickTime, kCountdownSeconds)) {
            motion.motionTickTime = now;
            motion.motionSeconds -= 1;
        }
    }
    if (motion.motionSeconds > -1) {
        printSeconds(kMotionRow, motion.motionSeconds);
    } else {
        endMotionEffects();
    }
}

void showMirror() {
    const float now = seconds();
    if (hasPassed(now, motion.mirrorTickTime, kCountdownSeconds)) {
        game.mirrorSeconds -= 1;
        motion.mirrorTickTime = now;
    }
    if (game.mirrorSeconds >= 0) {
        drawMirrorSprite(kIconX, kMirrorIconY);
        printSeconds(kMirrorRow, game.mirrorSeconds);
    } else {
        fillBox(kIconX, kMirrorIconY, kMirrorBoxRight, kMirrorBoxBottom, 0);
        locate(kMirrorRow, kCountColumn);
        printText("  ");
        restorePalette();
    }
}

// The percentage a bar's label ends in ("35%" gives 35), held within 0-100; 0 when
// the label does not end in "%".
int labelPercent(std::string_view label) {
    const auto first = label.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    label = label.substr(first, label.find_last_not_of(' ') - first + 1);
    if (label.back() != '%') return 0;
    double value = 0;
    readDecimal(label.data(), label.data() + label.size() - 1, value);
    return std::clamp(rounded(value), 0, 100);
}

}  // namespace

void updateStatusBar(StatusMode mode) {
    const bool full = mode == StatusMode::Full;
    const Layout& rows = inBonusLevel() ? kBonusLevelLayout : kNormalLayout;
    // No extra-life sound for the lives a level starts with.
    if (game.bonus == game.levelStartBonus) shown.lives = rounded(game.lives);
    if (full) printTitle();
    setTextColour(kStatusAttr);
    showLevel(full);
    if (inBonusLevel()) showTime(full);
    if (game.score != shown.score || full || mode == StatusMode::Quiet ||
        mode == StatusMode::Score) {
        countScore(mode);
    }
    if (!inBonusLevel()) showBonus(full);
    if (printsScoreAndLives(mode)) showLives(full, rows.lives);
    setTextColour(kStatusAttr);
    field.filledPercent = static_cast<i16>(filledPercentOf(field.filledArea));
    if (!inBonusLevel()) showPercent(full);
    showStock(full, rows.stock);
    showSound(full, rows.sound);
    if (multiplier.multiplierState == kMultiplierCollected &&
        (full || mode == StatusMode::Multiplier)) {
        showMultiplier(kMultiplierRow, kLeftColumn);
        setTextColour(kStatusAttr);
    }
    showMotion(full);
    if (game.mirrorSeconds >= 0) showMirror();
}

void showMultiplier(int row, int column) {
    const int value = std::clamp<int>(multiplier.multiplierValue, 0, 4);
    setTextColour(kMultiplierAttr[value]);
    RowText text;
    text.add('x');
    if (value == 1) {
        text.add(kOneHalfGlyph);
    } else {
        text.addDigits(value);
    }
    locate(row, column);
    printText(text.view());
}

void drawPercentBar(int x, int y, int height, int width, std::string_view label, int outlineAttr,
                    int fillAttr) {
    const int percent = labelPercent(label);
    drawBox(x, y, x + width - 1, y + height - 1, outlineAttr);
    const int filledColumns = (width - 2) * percent / 100;
    // The label was printed in attribute 9 over the bar: it shows black where filled.
    for (int py = y + 1; py <= y + height - 2; ++py) {
        for (int px = x + 1; px <= x + filledColumns; ++px) {
            setPixel(px, py, pixelAt(px, py) == kStatusAttr ? 0 : fillAttr);
        }
    }
}

void countExtraLivesFrom(double score) {
    shown.score = score;
}

void resetStatusBar() {
    shown = Shown{};
}

}  // namespace veldrox
