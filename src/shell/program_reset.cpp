#include "shell/program_reset.h"

#include "balls/ball_table.h"
#include "platform/machine.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "shell/delay_mouse.h"
#include "shell/game_state.h"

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
}

}  // namespace veldrox
