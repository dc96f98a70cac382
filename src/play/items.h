#pragma once
// The items: what each one does when it is taken.
namespace veldrox {

enum ItemKind : int {
    TurboBoosterPack = 0,
    MagnetPack = 1,
    KeyOfLife = 2,
    FastMotion = 3,
    SlowMotion = 4,
    PauseItem = 5,
    Mirror = 6,
};

void applyItem(int kind);
// The drifting colours of the walls and the background while the Mirror is in force.
void mirrorDrift();

}  // namespace veldrox
