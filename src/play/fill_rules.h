#pragma once
// What filling the field achieves.
namespace veldrox {

// The filled percentage that completes a level; every percent beyond it earns
// over-achiever points.
inline constexpr int kClearPercent = 80;

}  // namespace veldrox
