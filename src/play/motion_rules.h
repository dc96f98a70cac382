#pragma once
// How the Fast Motion and Slow Motion items change the speeds of balls and items.
namespace veldrox {

inline constexpr int kFastMotionFactor = 3;
// A slowed speed is rounded, and never below 1.
inline constexpr float kSlowMotionFactor = 0.33f;

}  // namespace veldrox
