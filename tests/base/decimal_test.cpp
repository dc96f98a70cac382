// Numbers read from text as std::from_chars reads a double, with or without it.
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace veldrox {
namespace {

// What one reading came to: how many characters it took, and the number it stored.
struct Reading {
    std::size_t used = 0;
    double value = 0;
};

// Stands in the value before each read, so a reader that fails without storing anything can be
// recognised.
constexpr double kUntouched = -12345.0;

// Runs any reader that takes the two ends of the text and a double to fill, and returns where it
// stopped. For "35%" it stops at the percent sign, so used is 2; a reader returning the start
// gives 0.
template <typename Read>
Reading readWith(Read read, std::string_view text) {
    Reading r{0, kUntouched};
    const char* end = read(text.data(), text.data() + text.size(), r.value);
    r.used = static_cast<std::size_t>(end - text.data());
    return r;
}

const std::string kCases[] = {
    "0",
    "35",
    "-35",
    "35%",
    "007",
    "1.5",
    ".5",
    "5.",
    "-.5",
    "-",
    ".",
    "-.",
    "",
    " 35",
    "+35",
    "abc",
    "1e5",
    "1E5",
    "1e+5",
    "1e-5",
    "1e",
    "1e+",
    "1ex",
    "2.5e3%",
    "12345678901234567890.123456789e-3",
    "0.000000000000000000000000000001",
    "1e400",
    "-1e400",
    "1e-400",
    "inf",
    "-Inf",
    "INFINITY",
    "infinit",
    "nan",
    "NaN(12_ab)",
    "nan(",
    "nan()x",
    "0x1A",
    "1.2.3",
    "99999999999999999999999999999999999999999999999999"
    "9999999999999999999999999999.5",
};

// std::from_chars serves as the measure for both readers, in the characters taken as well as in
// the value.
TEST(Decimal, ReadingByScanMatchesFromChars) {
    for (const std::string& text : kCases) {
        Reading expected{0, kUntouched};
        const auto result = std::from_chars(text.data(), text.data() + text.size(), expected.value);
        // Out of range is not the same as no number: "1e400" is taken whole, all 5 characters,
        // while the value stays untouched.
        expected.used = result.ec == std::errc::invalid_argument
                            ? 0
                            : static_cast<std::size_t>(result.ptr - text.data());
        const Reading scanned = readWith(readDecimalByScan, text);
        const Reading read = readWith(readDecimal, text);
        EXPECT_EQ(scanned.used, expected.used) << '"' << text << '"';
        EXPECT_EQ(read.used, expected.used) << '"' << text << '"';
        // A NaN is not equal even to itself, so it needs a check of its own.
        if (std::isnan(expected.value)) {
            EXPECT_TRUE(std::isnan(scanned.value)) << '"' << text << '"';
        } else {
            EXPECT_EQ(scanned.value, expected.value) << '"' << text << '"';
            EXPECT_EQ(read.value, expected.value) << '"' << text << '"';
        }
    }
}

// Fixed results that do not lean on std::from_chars: "-2.5e3x" uses 6 characters and leaves the x.
TEST(Decimal, KnownReadings) {
    struct Case {
        std::string_view text;
        std::size_t used;
        double value;
    };
    const Case cases[] = {
        {"35%", 2, 35},
        {"-2.5e3x", 6, -2500},
        {"x", 0, kUntouched},
        {"1e400", 5, kUntouched},
    };
    for (const auto& c : cases) {
        const Reading r = readWith(readDecimalByScan, c.text);
        EXPECT_EQ(r.used, c.used) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
    }
}

}  // namespace
}  // namespace veldrox
