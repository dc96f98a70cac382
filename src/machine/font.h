#pragma once
// The 8 x 14 text font: one glyph for each of the 256 code page 437 characters.
#include <array>
#include <cstdint>

namespace veldrox {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;
// One byte a pixel row, top row first; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;
extern const std::array<Glyph, 256> kFont;

}  // namespace veldrox
