#include "screens/status_bar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/conversions.h"
#include "base/decimal.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/fill_rules.h"
#include "play/items.h"
#include "screens/text_cells.h"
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
// The time takes the percentage's row 5 here, and lives move up into row 9, which the bonus holds
// in a normal level.
constexpr Layout kBonusLevelLayout = {9, 11, 13};

constexpr int kStatusAttr = 9;
constexpr int kTitleAttr = 8;
constexpr int kDimLivesAttr = 8;  // lives that cannot be lost

constexpr int kFullBarPercent = kClearPercent;
constexpr float kBlinkSeconds = 0.1f;

// The percentage bar and the boxes the icons are cleared with.
constexpr int kBarX = 520, kBarY = 56, kBarHeight = 13, kBarWidth = 72;
// The clearing stops at x 590, one short of the bar's right edge (520 + 72 - 1 = 591); the outline
// repaints that last column on each draw.
constexpr int kBarClearRight = 590, kBarClearBottom = 68;
constexpr int kIconX = 520;
constexpr int kMagnetIconX = 576;
constexpr int kMotionBoxTop = 252, kMotionBoxRight = 529, kMotionBoxBottom = 263;
constexpr int kMotionIconY = 254, kPauseIconY = 255;
constexpr int kMirrorIconY = 280, kMirrorBoxRight = 530, kMirrorBoxBottom = 290;

// The multiplier's colour by value 0-4; 0 erases.
constexpr std::array<int, 5> kMultiplierAttr = {0, 11, 10, 9, 14};
constexpr char kOneHalfGlyph = static_cast<char>(171);

// One row's text put together in place, so that drawing a row never allocates.
struct RowText {
    std::array<char, 64> chars{};
    int length = 0;

    // Text past the 64th character is dropped, so a long value can't write beyond the array. The
    // characters are copied, so the source may be a temporary.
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

void printTitle() {
    locate(kTitleRow, kLeftColumn);
    setTextColour(kTitleAttr);
    printText("V E L D R O X");
}

// Prints a countdown's seconds at column 68, attribute 9.
void printSeconds(int row, i16 secondsLeft) {
    RowText text;
    text.addDigits(secondsLeft).add(' ');
    locate(row, kCountColumn);
    printText(text.view(), true);
}

void printMultiplier(i16 multiplierValue, int row, int column) {
    const int value = std::clamp<int>(multiplierValue, 0, 4);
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

// One redraw of the bar. It sees the world only as `w`, which it cannot change, and
// the rules step's readings; what it prints it records in `shown`.
struct BarDrawing {
    StatusMode mode;
    const StatusReadings& readings;
    const World& w;
    StatusBarShown& shown;

    bool full() const { return mode == StatusMode::Full; }
    bool inBonusLevel() const { return w.game.bonusLevel != 0; }

    void draw();
    void showLevel();
    void showTime();
    void showScore();
    void showBonus();
    void showLives(int row);
    void showPercent();
    void showStockCount(i16 countBefore, i16 count, int& shownCount, const Image& image, int imageX,
                        int column, int row);
    void showStock(int row);
    void showSound(int row);
    void showMotion();
    void showMirror();
};

void BarDrawing::draw() {
    const Layout& rows = inBonusLevel() ? kBonusLevelLayout : kNormalLayout;
    shown.lives = readings.livesShown;
    if (full()) printTitle();
    setTextColour(kStatusAttr);
    showLevel();
    if (inBonusLevel()) showTime();
    if (readings.scoreChanged || full() || mode == StatusMode::Quiet || mode == StatusMode::Score)
        showScore();
    if (!inBonusLevel()) showBonus();
    if (showsScoreAndLives(mode)) showLives(rows.lives);
    setTextColour(kStatusAttr);
    if (!inBonusLevel()) showPercent();
    showStock(rows.stock);
    showSound(rows.sound);
    if (w.multiplier.place == MultiplierPlace::Collected &&
        (full() || mode == StatusMode::Multiplier)) {
        printMultiplier(w.multiplier.multiplierValue, kMultiplierRow, kLeftColumn);
        setTextColour(kStatusAttr);
    }
    showMotion();
    if (readings.mirrorInForce) showMirror();
}

void BarDrawing::showLevel() {
    const int level = roundHalfEven(w.game.level);
    if (level == shown.level && !full()) return;
    shown.level = level;
    RowText text;
    if (inBonusLevel()) {
        text.add("BONUS LEVEL").addNumberText(w.game.bonusLevel);
    } else {
        text.add("LEVEL:").addNumberText(w.game.level).add("  ");
    }
    locate(kLevelRow, kLeftColumn);
    printText(text.view(), true);
}

void BarDrawing::showTime() {
    if (w.game.bonusSeconds == shown.time && !full()) return;
    shown.time = w.game.bonusSeconds;
    RowText text;
    printRow(kTimeRow, text.add("TIME:").addNumber(w.game.bonusSeconds));
}

// The score as the rules step found it, before its fill points.
void BarDrawing::showScore() {
    if (!showsScoreAndLives(mode)) return;
    RowText text;
    printRow(kScoreRow, text.add("SCORE:").addNumber(readings.score));
}

void BarDrawing::showBonus() {
    if (w.game.bonus == shown.bonus && !full()) return;
    shown.bonus = w.game.bonus;
    RowText text;
    printRow(kBonusRow, text.add("BONUS:").addNumber(w.game.bonus));
}

// Only the last life (lives 0) blinks; lives that cannot be lost show dimmed and
// steady. The rules step read the clock for both, and only for a redraw the blink.
void BarDrawing::showLives(int row) {
    if (readings.steadyLivesTime) {
        setTextColour(kDimLivesAttr);
        shown.blinkTime = *readings.steadyLivesTime;
        shown.blinkState = 1;
    }
    if (!readings.livesBlinkTime) return;
    const float now = *readings.livesBlinkTime;
    if (hasPassed(now, shown.blinkTime, kBlinkSeconds)) {
        shown.blinkState ^= 1;
        shown.blinkTime = now;
    }
    const double lives = w.game.lives;
    if (lives > 0) shown.blinkState = 1;
    shown.lives = roundHalfEven(lives);
    if (shown.blinkState == 1 && lives >= 0) {
        RowText text;
        printRow(row, text.add("LIVES:").addNumber(lives));
    } else {
        locate(row, kLeftColumn);
        printText("         ");
    }
}

void BarDrawing::showPercent() {
    const int percent = w.field.filledPercent;
    if (percent == shown.percent && !full()) return;
    shown.percent = percent;
    fillBox(kBarX, kBarY, kBarClearRight, kBarClearBottom, 0);
    RowText label;
    label.addDigits(percent).add('%');
    RowText text = label;
    locate(kPercentRow, kPercentColumn);
    printText(text.add(' ').view(), true);
    const int colour = percent >= kFullBarPercent ? kStatusAttr : w.fillColour.fillAttr;
    drawPercentBar(kBarX, kBarY, kBarHeight, kBarWidth, label.view(), colour, colour);
}

// A count is redrawn when it changed since it was shown as it stood before the rules
// held it at 99; the held count is printed.
void BarDrawing::showStockCount(i16 countBefore, i16 count, int& shownCount, const Image& image,
                                int imageX, int column, int row) {
    if (countBefore == shownCount && !full()) return;
    shownCount = countBefore;
    putImage(imageX, cellY(row) + 2, image, PutMode::Pset);
    RowText text;
    text.add('=').addNumber(count);
    if (count <= 9) text.add(' ');
    locate(row, column);
    printText(text.view());
}

void BarDrawing::showStock(int row) {
    showStockCount(readings.turboCount, w.game.turboCount, shown.turbo, w.sprites.turboImage,
                   kIconX, kCountColumn, row);
    showStockCount(readings.magnetCount, w.game.magnetCount, shown.magnets, w.sprites.magnetImage,
                   kMagnetIconX, kMagnetCountColumn, row);
}

void BarDrawing::showSound(int row) {
    if (w.game.soundOn == shown.sound && !full()) return;
    shown.sound = w.game.soundOn;
    locate(row, kLeftColumn);
    printText(w.game.soundOn != 0 ? "SOUND: ON " : "SOUND: OFF", true);
}

// The icons of the effects in force before the countdown, the seconds left after it.
void BarDrawing::showMotion() {
    const std::array<bool, 3>& flags = readings.motionFlags;
    const std::array<const Image*, 3> icons = {&w.sprites.fastImage, &w.sprites.slowImage,
                                               &w.sprites.pauseImage};
    constexpr std::array<int, 3> iconY = {kMotionIconY, kMotionIconY, kPauseIconY};
    const bool changed =
        full() || !std::equal(flags.begin(), flags.end(), shown.motionFlags.begin());
    if (changed) fillBox(kIconX, kMotionBoxTop, kMotionBoxRight, kMotionBoxBottom, 0);
    for (int i = 0; i < 3; ++i) {
        if (flags[i] == shown.motionFlags[i] && !full()) continue;
        if (flags[i]) putImage(kIconX, iconY[i], *icons[i], PutMode::Pset);
        shown.motionFlags[i] = flags[i];
    }
    if (w.motion.motionSeconds > -1) {
        printSeconds(kMotionRow, w.motion.motionSeconds);
    } else {
        locate(kMotionRow, kCountColumn);
        printText("  ", true);
    }
}

// The Mirror's icon and seconds, or their place cleared once it has ended.
void BarDrawing::showMirror() {
    if (w.game.mirrorSeconds >= 0) {
        drawMirrorSprite(kIconX, kMirrorIconY);
        printSeconds(kMirrorRow, w.game.mirrorSeconds);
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
    // Blanks are trimmed at both ends, so " 35% " is read as "35%". An empty or all-blank label
    // has returned by now, which keeps back() valid.
    label = label.substr(first, label.find_last_not_of(' ') - first + 1);
    if (label.back() != '%') return 0;
    double value = 0;
    readDecimal(label.data(), label.data() + label.size() - 1, value);
    return std::clamp(roundHalfEven(value), 0, 100);
}

}  // namespace

void drawStatusBar(StatusMode mode, const StatusReadings& readings) {
    BarDrawing{mode, readings, world, world.statusBarShown}.draw();
}

void showCollectedMultiplier() {
    const StatusReadings readings = runStatusRules(StatusMode::Multiplier);
    drawStatusBar(StatusMode::Multiplier, readings);
}

void showMultiplier(int row, int column) {
    printMultiplier(multiplier.multiplierValue, row, column);
}

// The share to fill comes from the label's text, and the label must already be on the drawing
// page, since its pixels are read back from there.
void drawPercentBar(int x, int y, int height, int width, std::string_view label, int outlineAttr,
                    int fillAttr) {
    const int percent = labelPercent(label);
    drawBox(x, y, x + width - 1, y + height - 1, outlineAttr);
    // The outline takes one pixel on each side and the division rounds down: width 72 at 35% gives
    // 70 * 35 / 100 = 24 columns, and 100% gives all 70.
    const int filledColumns = (width - 2) * percent / 100;
    // The label was printed in attribute 9 over the bar: it shows black where filled.
    for (int py = y + 1; py <= y + height - 2; ++py) {
        for (int px = x + 1; px <= x + filledColumns; ++px) {
            // Each pixel is read before it is written and visited once, so the test still works
            // when the fill is attribute 9 too, as it is from 80% up.
            setPixel(px, py, pixelAt(px, py) == kStatusAttr ? 0 : fillAttr);
        }
    }
}

}  // namespace veldrox
