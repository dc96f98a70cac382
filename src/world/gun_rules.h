#pragma once
// The gun's body at the start of a game, and its laser's speed and colour.
#include <cstdint>

namespace veldrox {

// Half sizes of the gun's body lying (H) and standing (V).
inline constexpr std::int16_t kGunHalfWidthH = 18, kGunHalfHeightH = 4;
inline constexpr std::int16_t kGunHalfWidthV = 5, kGunHalfHeightV = 14;

// Pixels each end of the laser grows a frame, and its attribute; a turbo booster's
// laser is faster and drawn in another.
inline constexpr std::int16_t kLaserBaseSpeed = 5;
inline constexpr std::int16_t kTurboLaserSpeed = 75;
inline constexpr int kLaserAttribute = 9;
inline constexpr int kTurboLaserAttribute = 10;

}  // namespace veldrox
