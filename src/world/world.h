#pragma once
// The whole mutable state of the game, in one World, as the Machine holds the
// machine's. A fresh program start is one assignment of a fresh World
// (resetProgram); nothing has a second list of start values. The rules reach the
// state groups by the names their state headers declare (world.cpp binds each to
// its member), so a rule includes only the groups it uses, and a change here
// rebuilds only what needs the whole World; state that one file alone uses is a
// member too, named in that file.
#include <string_view>

#include "machine/screen.h"
#include "world/ball_state.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sprites.h"
#include "world/where.h"

namespace veldrox {

struct World {
    // The game as a whole.
    GameState game;
    ScoringState scoring;
    MotionState motion;
    MagnetState magnets;
    MultiplierState multiplier;
    PointerState pointer;
    // The playfield.
    BlockTable blocks;
    Playfield field;
    LaserState laser;
    Image gunImage;
    NewWall newWall;
    ItemTable items;
    ItemWaveState itemWaves;
    MirrorSpriteState mirrorSprite;
    MultiplierTimers multiplierTimers;
    // The balls.
    BallTable balls;
    SpeedRange speedRange;
    SpecialKindState specialKinds;
    BallEngineState ballEngine;
    IsolationState isolation;
    PopupTable popups;
    // The pages and the flow.
    FillColour fillColour;
    CustomCounts customCounts{};
    MenuRepeat menuRepeat;
    StatusBarShown statusBarShown;
    TextFieldState textField;
    FrameState frameState;
    TallyState tally;
    HighScoreTable highScores;
    ControlKeys controlKeys = kDefaultControlKeys;
    DataFileState dataFile;
    DelayState delayState;
    Sprites sprites;
    // The name of the loop that is running, for the simulator's reports; compared by
    // its text, as the same name may lie at two addresses.
    std::string_view whereNow = "start";
    friend bool operator==(const World&, const World&) = default;
};

inline World world;

}  // namespace veldrox
