#pragma once
// The state of the pages and of the program's flow: what the status bar, the menus
// and the name entry keep between calls, the frame loop and the tally, the high
// scores and control keys of the data file, and the palette's fill colour.
#include <array>
#include <string>

#include "world/ball_state.h"
#include "world/game_state.h"

namespace veldrox {

// The attribute walls and filled areas are drawn in, and the levels its colour
// register holds in play. Drawing code uses fillColour.fillAttr, never a literal.
struct FillColour {
    int fillAttr = 1;
    int red = 40;
    int green = 5;
    int blue = 8;
    friend bool operator==(const FillColour&, const FillColour&) = default;
};

// Balls of each kind in kind order, Normal to Homing, for the custom level; never
// below 0 and never more than the ball table holds in all. They last until the
// program ends.
using CustomCounts = std::array<i16, kBallKinds>;

// The held-button repeat of right-button menus (menu.cpp alone uses it). It lives across
// calls, so that a button held on the custom-level page keeps repeating while the
// page calls the menu again. It follows one press, made while such a menu was open
// and ready for it; the driver's press count tells whether the button has been let
// go since.
struct MenuRepeat {
    bool pressSeen = false;
    int press = 0;
    float pressStart = 0;
    float lastRepeat = 0;
    friend bool operator==(const MenuRepeat&, const MenuRepeat&) = default;
};

// What the status bar shows now (status_bar.cpp alone uses it), so that it redraws
// only what differs.
struct StatusBarShown {
    int level = 0;
    int time = 0;
    double bonus = 0;
    int lives = 0;
    int percent = 0;
    int turbo = 0;
    int magnets = 0;
    int sound = 0;
    std::array<int, 3> motionFlags{};  // Fast Motion, Slow Motion, Pause
    float blinkTime = 0;
    int blinkState = 0;
    friend bool operator==(const StatusBarShown&, const StatusBarShown&) = default;
};

// The one-line text field of the name entry (high_scores.cpp alone uses it).
struct TextFieldState {
    std::string text;
    std::string drawn;
    int p = 1;
    int cursorColumn = 1;
    int underCursor = ' ';
    int blinkPhase = 0;
    float blinkTime = 0;
    bool redraw = true;
    friend bool operator==(const TextFieldState&, const TextFieldState&) = default;
};

// What the frame loop of a level keeps from frame to frame.
struct FrameState {
    bool firstFrame = true;
    float ballReleaseTime = 0;
    std::string frameKey;
    float keyTime = 0;
    float gameOverTime = 0;
    float bonusTickTime = 0;
    float bonusSecondTime = 0;
    std::string cheatBuffer;
    friend bool operator==(const FrameState&, const FrameState&) = default;
};

// The level-end tally's figures.
struct TallyState {
    int over = 0;
    i16 overAchieverPoints = 0;
    double subtotal = 0;
    double totalBonus = 0;
    friend bool operator==(const TallyState&, const TallyState&) = default;
};

inline constexpr int kHighScoreCount = 10;

struct HighScoreEntry {
    double score = 0;
    double level = 0;
    std::string name;
    friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};
// Entry 0 is the best.
using HighScoreTable = std::array<HighScoreEntry, kHighScoreCount>;

// Each key is one character, compared with the upper-cased key of a frame:
// [0] rotates the gun, [1] arms a turbo booster, [2] arms a magnet.
using ControlKeys = std::array<char, 3>;
inline constexpr ControlKeys kDefaultControlKeys = {' ', 'W', 'D'};

inline constexpr char kDataFileName[] = "VELDROX.DAT";

// Where the data file is and what it remembers of its own use (data_file.cpp alone
// uses it).
struct DataFileState {
    // The name it is read and written under (dataFilePath). The run's, not a game's:
    // chosen before the program starts (the command line, a replay's scratch
    // directory), and carried over by a program reset (resetProgram).
    std::string path = kDataFileName;
    bool notKeptReported = false;
    bool loaded = false;
    friend bool operator==(const DataFileState&, const DataFileState&) = default;
};

// The delay's calibration and the mouse driver's last call (delay_mouse.cpp alone uses it).
struct DelayState {
    bool calibrated = false;
    int mouseFunction = 0;
    friend bool operator==(const DelayState&, const DelayState&) = default;
};

// The World's groups of these kinds, by the names the rules use (world.cpp).
extern FillColour& fillColour;
extern CustomCounts& customCounts;
extern FrameState& frameState;
extern TallyState& tally;
extern HighScoreTable& highScores;
extern ControlKeys& controlKeys;

}  // namespace veldrox
