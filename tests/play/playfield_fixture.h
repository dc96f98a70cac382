#pragma once
// The playfield of a level in play, on a fresh program: drawing on page 1, the block
// table holding the borders alone, nothing filled, three lives.
#include <ostream>

#include "machine/screen.h"
#include "play/block_table.h"
#include "support/fresh_program.h"
#include "world/game_state.h"
#include "world/play_state.h"

namespace veldrox {

class PlayfieldFixture : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        clearBlockTable();
        field.filledArea = 0;
        setPlayfield(FieldMode::Play);
        game.lives = 3;
    }
};

// An inclusive rectangle as the tests write it.
struct Rect {
    int left, top, right, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

// What block slot `slot` holds.
inline Rect slotRect(int slot) {
    return {blocks.left[slot], blocks.top[slot], blocks.right[slot], blocks.bottom[slot]};
}

inline void placeGun(int x, int y, i16 orientation) {
    pointer.gunX = static_cast<i16>(x);
    pointer.gunY = static_cast<i16>(y);
    game.gunOrientation = orientation;
}

}  // namespace veldrox
