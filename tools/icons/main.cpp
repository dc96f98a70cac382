// veldrox-icons OUTPUT_DIR NAME SIZE...: the game's icon, drawn by the game's own
// drawing code on the game's page, written as OUTPUT_DIR/<n>x<n>/apps/NAME.png for
// each size n.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "balls/ball_drawing.h"
#include "balls/ball_kinds.h"
#include "icons/icon_picture.h"
#include "icons/png.h"
#include "platform/headless_host.h"
#include "platform/machine.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "play/block_table.h"
#include "shell/world/palette_effects.h"
#include "shell/world/world.h"

namespace {

using namespace veldrox;

constexpr int kLargestSize = 1024;

struct Ball {
    int kind, x, y;
};

// A corner of the playfield in play: two walls that meet, and balls in the space
// they left.
constexpr icons::SquareCrop kCrop{200, 100, 96};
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
        assignKindLooks(i);
        balls.x[i] = static_cast<i16>(kBalls[i].x);
        balls.y[i] = static_cast<i16>(kBalls[i].y);
    }
    drawBalls();
}

bool parseSizes(int count, char** texts, std::vector<int>& sizes) {
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const long size = std::strtol(texts[i], &end, 10);
        if (end == texts[i] || *end != '\0' || size < 1 || size > kLargestSize) return false;
        sizes.push_back(static_cast<int>(size));
    }
    return true;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    if (argc < 4 || !parseSizes(argc - 3, argv + 3, sizes)) {
        std::cerr << "usage: veldrox-icons OUTPUT_DIR NAME SIZE...\n";
        return 2;
    }
    // A fresh machine and world, as at a program start, with nothing shown.
    HeadlessHost host;
    resetMachine(host);
    world = World{};
    drawScene();
    const std::filesystem::path root = argv[1];
    for (int size : sizes) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const auto directory = root / square / "apps";
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        const auto pixels = icons::iconPixels(drawingPage(), attributeColours(), kCrop, size);
        const auto path = directory / (std::string(argv[2]) + ".png");
        if (error || !writeFile(path, icons::encodePng(size, size, pixels))) {
            std::cerr << "veldrox-icons: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
