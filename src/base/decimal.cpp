/*
 * Finds where a number's text ends and turns that text into a double. Where the library's
 * from_chars handles doubles, readDecimal hands it the whole range; otherwise readDecimalByScan
 * measures the text itself, special words first, then digits, and gives strtod a zero-terminated
 * copy of the digits' part alone. The scan thus decides what counts as a number, and forms strtod
 * would also take, such as leading blanks or a plus, never reach it.
 */
#include "base/decimal.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace veldrox {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [at, last) starts with `word`, in either case.
bool startsWithWord(const char* at, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    // Checked first, so that the loop below never reads at or past last.
    if (static_cast<std::size_t>(last - at) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (lower(at[i]) != word[i]) return false;
    return true;
}

// The end of "inf", "infinity", "nan" or "nan(...)" at `at`; `at` when none is there.
const char* endOfSpecial(const char* at, const char* last) {
    // The longer word goes first: tested after "inf", "infinity" would end after three characters.
    if (startsWithWord(at, last, "infinity")) return at + 8;
    if (startsWithWord(at, last, "inf")) return at + 3;
    if (!startsWithWord(at, last, "nan")) return at;
    const char* end = at + 3;
    if (end == last || *end != '(') return end;
    const char* p = end + 1;
    while (p != last && (isDigit(*p) || (lower(*p) >= 'a' && lower(*p) <= 'z') || *p == '_')) ++p;
    // Without the closing bracket only the word counts: "nan(a" ends after its third character.
    return p != last && *p == ')' ? p + 1 : end;
}

// The end of digits with an optional point and exponent at `at`; `at` when none.
const char* endOfDigits(const char* at, const char* last) {
    const char* p = at;
    int digits = 0;
    for (; p != last && isDigit(*p); ++p) ++digits;
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && isDigit(*p); ++p) ++digits;
    }
    // "5." and ".5" pass, a lone point does not.
    if (digits == 0) return at;
    if (p != last && lower(*p) == 'e') {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        // An e without digits stays outside the number: "2e+" ends after the 2.
        if (e != last && isDigit(*e)) {
            while (e != last && isDigit(*e)) ++e;
            p = e;
        }
    }
    return p;
}

double readByStrtod(const char* text, bool& inRange) {
    // strtod does not clear errno on success, so an old ERANGE must go first.
    errno = 0;
    const double value = std::strtod(text, nullptr);
    inRange = errno != ERANGE;
    return value;
}

}  // namespace

const char* readDecimal(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::from_chars(first, last, value);
    // A number out of range still answers its end, with value untouched.
    return result.ec == std::errc::invalid_argument ? first : result.ptr;
#else
    return readDecimalByScan(first, last, value);
#endif
}

const char* readDecimalByScan(const char* first, const char* last, double& value) {
    const char* body = first != last && *first == '-' ? first + 1 : first;
    const char* end = endOfSpecial(body, last);
    if (end != body) {
        const bool nan = lower(*body) == 'n';
        const double special = nan ? std::numeric_limits<double>::quiet_NaN()
                                   : std::numeric_limits<double>::infinity();
        value = body != first ? -special : special;
        return end;
    }
    end = endOfDigits(body, last);
    if (end == body) return first;
    // Short numbers are read from a copy on the stack, so that no memory is taken.
    const auto length = static_cast<std::size_t>(end - first);
    std::array<char, 64> small{};
    std::string large;
    char* text = small.data();
    // 63 characters still fit with their closing zero; 64 go to the string.
    if (length >= small.size()) {
        large.assign(first, end);
        text = large.data();
    } else {
        std::memcpy(text, first, length);
    }
    bool inRange = true;
    const double read = readByStrtod(text, inRange);
    if (inRange) value = read;
    return end;
}

}  // namespace veldrox
