#pragma once
// The key buffer and the keyboard controller's port.
#include <cstdint>
#include <string>

namespace veldrox {

inline constexpr int kKeyBufferSize = 16;
// "" when no key waits; one character for a key with a code; CHR$(0) + scan code otherwise.
// Both readings are polls: they may run a whole frame, and throw WindowClosed, from
// inside their caller (notePoll).
std::string readKey();
std::uint8_t keyboardPortByte();
// Key codes of the keys without a character.
inline const std::string kKeyF2 = std::string("\0<", 2);
inline const std::string kKeyF5 = std::string("\0?", 2);
inline const std::string kKeyLeft = std::string("\0K", 2);
inline const std::string kKeyRight = std::string("\0M", 2);
inline const std::string kKeyHome = std::string("\0G", 2);
inline const std::string kKeyEnd = std::string("\0O", 2);
inline const std::string kKeyDelete = std::string("\0S", 2);
inline const std::string kKeyEsc = std::string("\x1b", 1);
inline const std::string kKeyEnter = std::string("\r", 1);
inline const std::string kKeyBackspace = std::string("\b", 1);

}  // namespace veldrox
