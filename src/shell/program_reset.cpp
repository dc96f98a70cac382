#include "shell/program_reset.h"

#include "balls/ball_motion.h"
#include "balls/ball_table.h"
#include "balls/isolation.h"
#include "balls/popups.h"
#include "platform/machine.h"
#include "play/block_table.h"
#include "play/frame_loop.h"
#include "play/gun_laser.h"
#include "play/items.h"
#include "play/multiplier.h"
#include "screens/custom_level.h"
#include "screens/menu.h"
#include "screens/palette_effects.h"
#include "screens/status_bar.h"
#include "shell/data_file.h"
#include "shell/delay_mouse.h"
#include "shell/game_state.h"
#include "shell/high_scores.h"
#include "shell/level_end.h"
#include "shell/sprites.h"
#include "shell/where.h"

namespace veldrox {

void resetProgram(Host& host) {
    resetMachine(host);
    game = GameState{};
    motion = MotionState{};
    magnets = MagnetState{};
    multiplier = MultiplierState{};
    pointer = PointerState{};
    blocks = BlockTable{};
    field = Playfield{};
    balls = BallTable{};
    speedRange = SpeedRange{};
    laser = LaserState{};
    gunImage = Image{};
    resetDelayMouse();
    resetBallTable();
    resetBallMotion();
    resetIsolation();
    resetPopups();
    resetMenu();
    resetCustomLevel();
    resetItems();
    resetMultiplier();
    resetPaletteEffects();
    resetStatusBar();
    resetDataFile();
    resetHighScores();
    frameState = FrameState{};
    tally = TallyState{};
    sprites = Sprites{};
    whereNow = "start";
}

}  // namespace veldrox
