#include "screens/status_bar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "balls/timed_effects.h"
#include "base/conversions.h"
#include "base/decimal.h"
#include "machine/clock.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/fill_rules.h"
#include "play/items.h"
#include "play/magnets.h"
#include "play/scoring.h"
#include "screens/text_cells.h"
#include "world/palette_effects.h"
#include "world/sound_effects.h"
#include "world/sprites.h"
#include "world/timed_step.h"
#include "world/world.h"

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

constexpr double kMostLives = 99;
constexpr int kFullBarPercent = kClearPercent;
constexpr float kBlinkSeconds = 0.1f;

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

StatusBarShown& shown = world.statusBarShown;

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
    return add(withoutLeadingBlank(number.view()));
}

// Prints a labelled value at column 66 and blanks out the rest of the row.
void printRow(int row, RowText& text) {
    locate(row, kLeftColumn);
    printText(text.addBlanksToEdge(kLeftColumn).view(), true);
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
    const int level = roundHalfEven(game.level);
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

void showScore(StatusMode mode) {
    if (printsScoreAndLives(mode)) {
        RowText text;
        printRow(kScoreRow, text.add("SCORE:").addNumber(game.score));
    }
}

void showBonus(bool full) {
    if (game.bonus == shown.bonus && !full) return;
    shown.bonus = game.bonus;
    RowText text;
    printRow(kBonusRow, text.add("BONUS:").addNumber(game.bonus));
}

// Only the last life (lives 0) blinks; lives that cannot be lost show dimmed and steady.
void showLives(bool full, int row) {
    if (inBonusLevel() || game.cheatFlags[Cheat::UnlimitedLives]) {
        setTextColour(kDimLivesAttr);
        shown.blinkTime = seconds();
        shown.blinkState = 1;
    }
    if (roundHalfEven(game.lives) == shown.lives && !full && game.lives != 0) return;
    game.lives = std::min(game.lives, kMostLives);
    if (game.lives != shown.lives && game.lives < 0) playEffect(Effect::GameLost, true);
    const float now = seconds();
    if (hasPassed(now, shown.blinkTime, kBlinkSeconds)) {
        shown.blinkState ^= 1;
        shown.blinkTime = now;
    }
    if (game.lives > 0) shown.blinkState = 1;
    if (shown.lives < game.lives) playEffect(Effect::ExtraLife, true);
    shown.lives = roundHalfEven(game.lives);
    if (shown.blinkState == 1 && game.lives >= 0) {
        RowText text;
        printRow(row, text.add("LIVES:").addNumber(game.lives));
    } else {
        locate(row, kLeftColumn);
        printText("         ");
    }
}

void showPercent(bool full) {
    const int percent = field.filledPercent;
    if (percent == shown.percent && !full) return;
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
    countDownMotionEffects();
    if (motion.motionSeconds > -1) {
        printSeconds(kMotionRow, motion.motionSeconds);
    } else {
        locate(kMotionRow, kCountColumn);
        printText("  ", true);
    }
}

// The Mirror's icon and seconds, or their place cleared once it has ended.
void showMirror() {
    if (game.mirrorSeconds >= 0) {
        drawMirrorSprite(kIconX, kMirrorIconY);
        printSeconds(kMirrorRow, game.mirrorSeconds);
    } else {
        fillBox(kIconX, kMirrorIconY, kMirrorBoxRight, kMirrorBoxBottom, 0);
        locate(kMirrorRow, kCountColumn);
        printText("  ");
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
    return std::clamp(roundHalfEven(value), 0, 100);
}

}  // namespace

void updateStatusBar(StatusMode mode) {
    const bool full = mode == StatusMode::Full;
    const Layout& rows = inBonusLevel() ? kBonusLevelLayout : kNormalLayout;
    // No extra-life sound for the lives a level starts with.
    if (game.bonus == game.levelStartBonus) shown.lives = roundHalfEven(game.lives);
    if (full) printTitle();
    setTextColour(kStatusAttr);
    showLevel(full);
    if (inBonusLevel()) showTime(full);
    const bool scoreChanged = game.score != scoring.countedScore;
    grantExtraLives();
    if (scoreChanged || full || mode == StatusMode::Quiet || mode == StatusMode::Score)
        showScore(mode);
    if (!inBonusLevel()) showBonus(full);
    if (printsScoreAndLives(mode)) showLives(full, rows.lives);
    setTextColour(kStatusAttr);
    updateFilledPercent();
    if (!inBonusLevel()) {
        payFillPoints();
        showPercent(full);
    }
    refillUnlimitedStock();
    showStock(full, rows.stock);
    showSound(full, rows.sound);
    if (multiplier.place == MultiplierPlace::Collected &&
        (full || mode == StatusMode::Multiplier)) {
        showMultiplier(kMultiplierRow, kLeftColumn);
        setTextColour(kStatusAttr);
    }
    showMotion(full);
    const bool mirrorInForce = game.mirrorSeconds >= 0;
    countDownMirror();
    if (mirrorInForce) showMirror();
}

void showCollectedMultiplier() {
    updateStatusBar(StatusMode::Multiplier);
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

}  // namespace veldrox
