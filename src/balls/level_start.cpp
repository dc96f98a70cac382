/*
 * Puts the state shared by a level's rules back to its starting values; ball slots keep everything
 * but their swarm tags.
 */
#include "balls/level_start.h"

#include "balls/popups.h"
#include "play/block_table.h"
#include "play/items.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {

void newLevelReset() {
    laser.laserOn = false;
    motion.fastMotion = motion.slowMotion = motion.ballsPaused = false;
    magnets.mode = MagnetMode::Idle;
    multiplier.place = MultiplierPlace::NotShownYet;
    field.filledArea = 0;
    laser.laserHit = false;
    game.levelStartBonus = (game.level - 1) * 100 + 3000;
    // While the two are equal, runStatusRules reads the lives from game.lives; level 3 starts both
    // at 3200.
    game.bonus = game.levelStartBonus;
    field.filledPercent = 0;
    clearItemSlots();
    balls.swarmTag.fill(SwarmTag::None);
    clearBlockTable();
    clearPopups();
}

}  // namespace veldrox
