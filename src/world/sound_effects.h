#pragma once
// The game's sound effects on the speaker. Every effect is queued in the
// background, so no caller ever waits for its sound.
namespace veldrox {

// The game's effects, each named for what it tells the player. Some sounds tell two
// things and carry both names.
enum class Effect {
    TurboArmed = -3,
    TurboLaserCrackle = -2,
    LaserCrackle = -1,
    LaserFired = 0,  // the prefix alone
    LaserBroken = 1,
    LevelComplete = 2,
    TallyLine = 3,
    GameLost = 4,
    ItemPlaced = 5,
    ItemCollected = 6,
    MagnetStarted = 7,
    MultiplierPlaced = 8,
    MultiplierCollected = 9,
    ItemVanished = 10,
    MultiplierExpired = 10,
    StockEmpty = 11,
    ExtraLife = 12,
    StartUpComplete = 13,
    HalfMultiplierCollected = 14,
    CheatOff = 14,
    BallReleased = 15,
    CheatOn = 16,
    BonusLevelAnnounced = 16,
    NukeExplodes = 17,
};
// The effects run from kFirstEffect to kLastEffect; any other value plays only the prefix.
inline constexpr Effect kFirstEffect = Effect::TurboArmed;
inline constexpr Effect kLastEffect = Effect::NukeExplodes;
// Unforced effects are dropped while this many notes are still waiting.
inline constexpr int kEffectQueueLimit = 14;
// No effect is longer than this many notes (the falling sweep of a lost game).
inline constexpr int kLongestEffectNotes = 23;

// Plays `effect` unless the sound is off, and returns at once. A forced effect is
// queued however long the queue is, as long as it has room for it: one that would
// fill the speaker's queue is dropped rather than wait.
void playEffect(Effect effect, bool forced);

}  // namespace veldrox
