// The conversions the whole game shares.
#include "base/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace veldrox {
namespace {

// Ties go to the even side, so 1.5 and 2.5 both give 2. Values too large for an int stop at two
// thousand million either way, and a NaN gives 0.
TEST(Conversions, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        int rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.6, -3},
        {7, 7},
        {1e300, 2000000000},
        {-1e300, -2000000000},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 2000000000},
    };
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Conversions, UpperCasesOnlyTheLettersAToZ) {
    // Goes through all 256 byte values, so letters beyond ASCII are covered too and must come back
    // unchanged.
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const char expected = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : c;
        EXPECT_EQ(upperCase(c), expected) << code;
    }
}

// One blank goes at most: two blanks before the 7 leave one.
TEST(Conversions, DropsOnlyTheBlankThatLeadsAPositiveNumber) {
    EXPECT_EQ(withoutLeadingBlank(" 42"), "42");
    EXPECT_EQ(withoutLeadingBlank("-42"), "-42");
    EXPECT_EQ(withoutLeadingBlank("  7"), " 7");
    EXPECT_EQ(withoutLeadingBlank(""), "");
}

struct NumberCase {
    std::string text;
    double value;
};

// Blanks are skipped even between digits, so "1 000 000" is a million. D works as an exponent
// letter like E, and an exponent without digits is dropped: "2E+" gives 2. Reading stops at the
// first character that cannot continue the number, so "5-3" gives 5 and "0x1A" gives 0.
TEST(Conversions, TakesTheLongestLeadingNumber) {
    const std::vector<NumberCase> cases = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12  ", 12},
        {"1 000 000", 1000000},
        {"-5", -5},
        {"+7", 7},
        {"3.25", 3.25},
        {".5", 0.5},
        {"-.5", -0.5},
        {"12abc", 12},
        {"5-3", 5},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1D2", 100},
        {"2.5E-1", 0.25},
        {"2E", 2},
        {"2E+", 2},
        {"-", 0},
        {".", 0},
        {"--5", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x1A", 0},
        {"00000000000000000000000000000012", 12},
        {"1e400", 1e15},
        {"-1e400", -1e15},
        {"1e99999999999999999999", 1e15},
        {std::string(400, '9'), 1e15},
        {"0." + std::string(400, '0') + "1", 0},
        {"1e-400", 0},
        {"0e999999", 0},
    };
    for (const auto& c : cases) {
        const double value = numericValue(c.text);
        // Overflow must not leak out as an infinity: 1e400 is held to 1e15, and words such as inf
        // and nan read as 0.
        EXPECT_TRUE(std::isfinite(value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace veldrox
