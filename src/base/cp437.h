#pragma once
// Code page 437, the character set of the game's text.
#include <cstdint>
#include <string>
#include <string_view>

namespace veldrox {

char32_t cp437ToUnicode(std::uint8_t code);
// The code page 437 code of a typed character, or -1 when the code page has none.
// Only printable characters are mapped (32-126 and the letters and signs from 128 on).
int unicodeToCp437(char32_t c);
std::string cp437ToUtf8(std::uint8_t code);

// The code point of the UTF-8 sequence that starts at text[pos], moving pos past it;
// -1 for a malformed sequence, whose bytes up to the first one that does not belong
// to it are passed over.
std::int32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace veldrox
