#pragma once
// The points a ball isolated at the end of a level earns.
namespace veldrox {

inline constexpr double kIsolatedBallPoints = 100;
// On a bonus level, this many for each bonus level played so far.
inline constexpr double kBonusIsolatedBallPoints = 2500;

}  // namespace veldrox
