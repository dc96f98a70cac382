#pragma once
// The whole mutable state of the running program, in one World. A fresh program
// start is one assignment of a fresh World (resetProgram); nothing has a second
// list of start values. The rules reach the state groups through the names below,
// which are the World's members; state that one file alone uses is a member too,
// named in that file.
#include <string_view>

#include "machine/screen.h"
#include "world/ball_state.h"
#include "world/flow_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sprites.h"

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

inline GameState& game = world.game;
inline ScoringState& scoring = world.scoring;
inline MotionState& motion = world.motion;
inline MagnetState& magnets = world.magnets;
inline MultiplierState& multiplier = world.multiplier;
inline PointerState& pointer = world.pointer;
inline BlockTable& blocks = world.blocks;
inline Playfield& field = world.field;
inline LaserState& laser = world.laser;
inline Image& gunImage = world.gunImage;
inline NewWall& newWall = world.newWall;
inline ItemTable& items = world.items;
inline ItemWaveState& itemWaves = world.itemWaves;
inline MirrorSpriteState& mirrorSprite = world.mirrorSprite;
inline MultiplierTimers& multiplierTimers = world.multiplierTimers;
inline BallTable& balls = world.balls;
inline SpeedRange& speedRange = world.speedRange;
inline SpecialKindState& specialKinds = world.specialKinds;
inline BallEngineState& ballEngine = world.ballEngine;
inline IsolationState& isolation = world.isolation;
inline PopupTable& popups = world.popups;
inline FillColour& fillColour = world.fillColour;
inline CustomCounts& customCounts = world.customCounts;
inline FrameState& frameState = world.frameState;
inline TallyState& tally = world.tally;
inline HighScoreTable& highScores = world.highScores;
inline ControlKeys& controlKeys = world.controlKeys;
inline Sprites& sprites = world.sprites;
inline std::string_view& whereNow = world.whereNow;

}  // namespace veldrox
