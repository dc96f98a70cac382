#include "screens/game_icon.h"

#include <array>
#include <memory>

#include "balls/ball_drawing.h"
#include "balls/ball_kinds.h"
#include "hosts/common/icon_picture.h"
#include "hosts/headless/headless_host.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/machine_state.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "play/block_table.h"
#include "world/palette_effects.h"
#include "world/world.h"

namespace veldrox {
namespace {

struct Ball {
    int kind, x, y;
};

// Two walls that meet, and a ball in the space they left.
constexpr icons::SquareCrop kCrop{200, 100, 96};
// Corners are inclusive: the walls meet at columns 213 and 214, and the second ends at 295, the
// crop's last column (200 + 96 - 1).
constexpr std::array<PixelBox, 2> kWalls = {{{200, 100, 213, 170}, {214, 161, 295, 170}}};
constexpr std::array<Ball, 1> kBalls = {{{Bloated, 224, 106}}};

void drawScene() {
    selectPages(1, 0);
    clearPage();
    restorePalette();
    clearBlockTable();
    setPlayfield(FieldMode::Play);
    int slot = kFirstWallSlot;
    for (const PixelBox& wall : kWalls) {
        setBlockSlot(slot, wall.left, wall.top, wall.right, wall.bottom, 1);
        drawBlock(slot++, false);
    }
    game.ballCount = static_cast<i16>(kBalls.size());
    for (int i = 0; i < game.ballCount; ++i) {
        balls.kind[i] = static_cast<i16>(kBalls[i].kind);
        // Gets only the slot number, so the kind must already be in the table.
        assignKindLooks(i);
        balls.x[i] = static_cast<i16>(kBalls[i].x);
        balls.y[i] = static_cast<i16>(kBalls[i].y);
    }
    drawBalls();
}

// The program's Machine and World, kept while the icon is drawn on its own and put
// back once it is done (however it ends): the machine then points at the host it
// pointed at before, never at the icon's.
class KeptProgram {
  public:
    KeptProgram()
        : machine_(std::make_unique<Machine>(machine)), world_(std::make_unique<World>(world)) {}
    ~KeptProgram() {
        machine = *machine_;
        world = *world_;
    }
    KeptProgram(const KeptProgram&) = delete;
    KeptProgram& operator=(const KeptProgram&) = delete;

  private:
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<World> world_;
};

}  // namespace

std::vector<std::uint8_t> gameIconPixels(int size) {
    const KeptProgram kept;
    // A fresh machine and World, as at a program start, with nothing shown and no
    // tap watching; the host goes before the kept program comes back.
    HeadlessHost host;
    setInputTap(nullptr);
    resetMachine(host);
    world = World{};
    drawScene();
    return icons::iconPixels(drawingPage(), attributeColours(), kCrop, size);
}

}  // namespace veldrox
