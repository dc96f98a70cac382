/*
 * Builds a name from the given path, a dot and eight characters. Random bits, the process number,
 * the steady clock and the attempt number are mixed into one 64-bit value, whose low 40 bits are
 * then spelled out five at a time.
 */
#include "base/temporary_names.h"

#include <chrono>
#include <exception>
#include <random>

namespace veldrox {

namespace {

// Bits from the system's random source; none where it has none.
std::uint64_t randomBits() {
    try {
        std::random_device source;
        return static_cast<std::uint64_t>(source()) << 32 | source();
    } catch (const std::exception&) {
        // Without a random source the names still vary by process, clock and attempt.
        return 0;
    }
}

}  // namespace

std::string temporaryNameFor(const std::string& path, int attempt, std::uint64_t processId) {
    std::uint64_t mix =
        randomBits() ^ processId * 0x9E3779B97F4A7C15ull ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(attempt) << 20;
    mix ^= mix >> 31;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 29;
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string name = path + ".";
    for (int i = 0; i < 8; ++i, mix >>= 5) name.push_back(kDigits[mix & 31]);
    return name;
}

}  // namespace veldrox
