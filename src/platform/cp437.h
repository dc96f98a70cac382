#pragma once
// Code page 437, the character set of the game's text.
#include <cstdint>
#include <string>

namespace veldrox {

char32_t cp437ToUnicode(std::uint8_t code);
// The code page 437 code of a typed character, or -1 when the code page has none.
// Only printable characters are mapped (32-126 and the letters and signs from 128 on).
int unicodeToCp437(char32_t c);
std::string cp437ToUtf8(std::uint8_t code);

}  // namespace veldrox
