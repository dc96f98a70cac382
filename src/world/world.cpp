// The names the rules reach the World's state groups by, each bound to its member.
#include "world/world.h"

namespace veldrox {

// These are references, not copies: assigning a fresh World to `world` changes the members in
// place, and every name here shows the new values without being bound again.
GameState& game = world.game;
ScoringState& scoring = world.scoring;
MotionState& motion = world.motion;
MagnetState& magnets = world.magnets;
MultiplierState& multiplier = world.multiplier;
PointerState& pointer = world.pointer;
BlockTable& blocks = world.blocks;
Playfield& field = world.field;
LaserState& laser = world.laser;
Image& gunImage = world.gunImage;
NewWall& newWall = world.newWall;
ItemTable& items = world.items;
ItemWaveState& itemWaves = world.itemWaves;
MirrorSpriteState& mirrorSprite = world.mirrorSprite;
MultiplierTimers& multiplierTimers = world.multiplierTimers;
BallTable& balls = world.balls;
SpeedRange& speedRange = world.speedRange;
SpecialKindState& specialKinds = world.specialKinds;
BallEngineState& ballEngine = world.ballEngine;
IsolationState& isolation = world.isolation;
PopupTable& popups = world.popups;
FillColour& fillColour = world.fillColour;
CustomCounts& customCounts = world.customCounts;
FrameState& frameState = world.frameState;
TallyState& tally = world.tally;
HighScoreTable& highScores = world.highScores;
ControlKeys& controlKeys = world.controlKeys;
// buildSprites writes through this name, so assigning a fresh World also discards the built images
// until it runs again.
Sprites& sprites = world.sprites;
// The view does not own its characters; a name stored here must outlive its use, as a string
// literal does.
std::string_view& whereNow = world.whereNow;

}  // namespace veldrox
