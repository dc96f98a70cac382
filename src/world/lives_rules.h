#pragma once
// The lives a game starts with and the points that bring one more.
namespace veldrox {

inline constexpr double kStartingLives = 8;
// Every multiple of this the score passes brings a life.
inline constexpr double kPointsPerExtraLife = 50000;

}  // namespace veldrox
