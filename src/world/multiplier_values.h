#pragma once
// The values the bonus multiplier cycles through: 2, 3, 4, then one half.
#include <cstdint>

namespace veldrox {

inline constexpr std::int16_t kHalfMultiplier = 1;  // halves the bonus
inline constexpr std::int16_t kFirstMultiplier = 2;
inline constexpr std::int16_t kLastMultiplier = 4;

}  // namespace veldrox
