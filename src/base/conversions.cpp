#include "base/conversions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/decimal.h"

namespace veldrox {
namespace {

// Numbers read from text are held within this magnitude: far beyond any score,
// still a whole number in a double, and never infinite.
constexpr double kLargestValue = 1e15;
constexpr double kLargestRounded = 2e9;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a number as written: sign, whole part, fraction, exponent.
struct NumberText {
    bool negative = false;
    std::string whole;
    std::string fraction;
    int exponent = 0;
};

// Reads the longest leading part of `s` (blanks already removed) that forms a
// number; false when there is none. The exponent may be written with E or D.
bool scanNumber(std::string_view s, NumberText& number) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.negative = s[i++] == '-';
    while (i < s.size() && isDigit(s[i])) number.whole.push_back(s[i++]);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) number.fraction.push_back(s[i++]);
    }
    if (number.whole.empty() && number.fraction.empty()) return false;
    if (i < s.size() && std::string_view("EeDd").find(s[i]) != std::string_view::npos) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        // An exponent letter without digits is not part of the number.
        int exponent = 0;
        for (; j < s.size() && isDigit(s[j]); ++j)
            exponent = std::min(exponent * 10 + (s[j] - '0'), 100000);
        number.exponent = negativeExponent ? -exponent : exponent;
    }
    return true;
}

// The power of ten just above the number's leading digit, so that huge and tiny
// numbers are recognised before they could overflow a conversion.
int decimalMagnitude(const NumberText& number) {
    const auto firstWhole = number.whole.find_first_not_of('0');
    if (firstWhole != std::string::npos)
        return static_cast<int>(number.whole.size() - firstWhole) + number.exponent;
    const auto firstFraction = number.fraction.find_first_not_of('0');
    if (firstFraction == std::string::npos) return -1000000;  // the number is zero
    return number.exponent - static_cast<int>(firstFraction);
}

}  // namespace

int roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, -kLargestRounded, kLargestRounded)));
}

char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view withoutLeadingBlank(std::string_view numberText) {
    if (!numberText.empty() && numberText.front() == ' ') numberText.remove_prefix(1);
    return numberText;
}

double numericValue(std::string_view text) {
    std::string compact;
    for (const char c : text)
        if (!isBlank(c)) compact.push_back(c);
    NumberText number;
    if (!scanNumber(compact, number)) return 0;
    const int magnitude = decimalMagnitude(number);
    if (magnitude < -30) return 0;
    double value = kLargestValue;
    if (magnitude <= 20) {
        const std::string plain = (number.whole.empty() ? "0" : number.whole) + "." +
                                  (number.fraction.empty() ? "0" : number.fraction) + "e" +
                                  std::to_string(number.exponent);
        readDecimal(plain.data(), plain.data() + plain.size(), value);
        value = std::min(value, kLargestValue);
    }
    if (value == 0) return 0;
    return number.negative ? -value : value;
}

}  // namespace veldrox
