#pragma once
// Level 1 under way on the page drawn during play, with an ear for the effects the
// items and the multiplier play.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <vector>

#include "machine/clock.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "play/block_table.h"
#include "play/items.h"
#include "play/multiplier.h"
#include "support/fresh_program.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sound_effects.h"
#include "world/sprites.h"

namespace veldrox {

// Every pixel of the rectangle on the drawing page shows attr.
inline bool rectangleIs(int x1, int y1, int x2, int y2, int attr) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (pixelAt(x, y) != attr) return false;
    return true;
}

// The drawing page shows the image with its top left corner at (x, y).
inline bool showsImage(int x, int y, const Image& image) {
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col)
            if (pixelAt(x + col, y + row) != image.pixels[row * image.width + col]) return false;
    return true;
}

class LevelUnderWay : public FreshProgram {
  protected:
    static constexpr double kStartBonus = 3000;

    // The item slots, the wave timer and the Mirror's animation as at program start.
    static void freshItems() {
        items = ItemTable{};
        itemWaves = ItemWaveState{};
        mirrorSprite = MirrorSpriteState{};
    }

    // Sets the level up and learns the notes of each effect to be told apart.
    void startLevel(std::initializer_list<int> effects) {
        freshItems();
        multiplierTimers = MultiplierTimers{};
        selectPages(1, 0);
        buildSprites();
        clearPage();
        clearBlockTable();
        setPlayfield(FieldMode::Play);
        game.level = 1;
        game.itemsOn = 1;
        game.levelStartBonus = kStartBonus;
        game.bonus = kStartBonus - 10;
        for (const int effect : effects) {
            playEffect(static_cast<Effect>(effect), true);
            host.takeNotes([&](const LoggedNote& n) { effectNotes[effect].push_back(n.note); });
        }
        silence();
    }

    // The clock moves on by whole ticks of 1/18.2 s, to the middle of a tick.
    void advanceTicks(int ticks) {
        const auto now = static_cast<long long>(std::floor(host.elapsed() * kTicksPerSecond));
        moveClockTo(host, (static_cast<double>(now + ticks) + 0.5) / kTicksPerSecond);
    }
    // Lets every queued note sound, so that effects start from an empty queue.
    void silence() {
        while (queuedNotes() > 0) advanceTicks(10);
        host.takeNotes([](const LoggedNote&) {});
    }
    // The effects heard since the last call, in order; -1 for notes of no known effect.
    std::vector<int> effectsHeard() {
        std::vector<Note> notes;
        host.takeNotes([&](const LoggedNote& n) { notes.push_back(n.note); });
        std::vector<int> heard;
        for (std::size_t i = 0; i < notes.size();) {
            int found = -1;
            for (const auto& [effect, tune] : effectNotes) {
                if (i + tune.size() > notes.size()) continue;
                bool same = true;
                for (std::size_t k = 0; k < tune.size(); ++k)
                    same = same && notes[i + k].hz == tune[k].hz &&
                           notes[i + k].seconds == tune[k].seconds;
                if (same) found = effect;
            }
            heard.push_back(found);
            i += found < 0 ? 1 : effectNotes[found].size();
        }
        return heard;
    }

    std::map<int, std::vector<Note>> effectNotes;
};

}  // namespace veldrox
