/*
 * Checks the way from a page of attribute numbers to 32-bit pixels, and the row spans that say
 * which part of a page has changed. argbColours packs the colours, convertPage and convertRows
 * write pixels through them at a given pitch, changedRows compares two pages, and unite joins two
 * spans. The tests mark memory next to the expected output, so a write outside it shows up.
 */
#include "platform/page_convert.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace veldrox {
namespace {

// No two attributes share a colour, so a pixel looked up under the wrong attribute cannot match by
// chance. Attribute 3, for example, is {3, 103, 203}.
AttributeColours distinctColours() {
    AttributeColours colours{};
    for (int i = 0; i < 16; ++i) {
        colours[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(100 + i),
                      static_cast<std::uint8_t>(200 + i)};
    }
    return colours;
}

void setPixelOf(Page& page, int x, int y, int attr) {
    page[y * kScreenWidth + x] = static_cast<std::uint8_t>(attr);
}

TEST(ArgbColours, PacksEachAttributeOpaqueAsAlphaRedGreenBlue) {
    AttributeColours colours{};
    colours[0] = {0, 0, 0};
    colours[9] = {0x12, 0x34, 0x56};
    colours[15] = {255, 255, 255};
    const ArgbColours argb = argbColours(colours);
    EXPECT_EQ(argb[0], 0xFF000000u);
    EXPECT_EQ(argb[9], 0xFF123456u);
    EXPECT_EQ(argb[15], 0xFFFFFFFFu);
}

TEST(ConvertPage, EveryPixelTakesTheColourOfItsAttributeAndPaddingIsLeftAlone) {
    auto page = std::make_unique<Page>();
    // Since 5 and 16 have no common factor, a row runs through all sixteen attributes. A row of
    // 640 adds a multiple of 16, so without the i / 640 term all rows would be alike and a
    // mixed-up row would go unnoticed.
    for (int i = 0; i < kPagePixels; ++i)
        (*page)[i] = static_cast<std::uint8_t>((i * 5 + i / 640) % 16);
    const AttributeColours colours = distinctColours();
    const ArgbColours argb = argbColours(colours);
    // The pitch is wider than the screen, so code that takes the two for equal puts the second row
    // in the wrong place. The filler's top byte is 01 and that of a converted pixel is FF, so the
    // two cannot be confused.
    constexpr int kPitch = kScreenWidth + 3;
    constexpr std::uint32_t kUntouched = 0x01020304;
    std::vector<std::uint32_t> out(kPitch * kScreenHeight, kUntouched);

    convertPage(*page, colours, out.data(), kPitch);

    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // ASSERT ends the test at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(out[y * kPitch + x], argb[(*page)[y * kScreenWidth + x]]) << x << "," << y;
        }
        for (int x = kScreenWidth; x < kPitch; ++x) ASSERT_EQ(out[y * kPitch + x], kUntouched);
    }
}

TEST(ConvertRows, TheFirstRowGoesToTheStartOfTheBufferAndNothingBeyondTheLastIsWritten) {
    auto page = std::make_unique<Page>();
    // Rows 99 and 102 carry marks of their own, so a conversion that starts a row early or runs a
    // row late is seen.
    for (int x = 0; x < kScreenWidth; ++x) {
        setPixelOf(*page, x, 99, 1);
        setPixelOf(*page, x, 100, 2);
        setPixelOf(*page, x, 101, 3);
        setPixelOf(*page, x, 102, 4);
    }
    const ArgbColours argb = argbColours(distinctColours());
    // One row more than the two asked for. It must stay 0, a value no opaque pixel can have.
    std::vector<std::uint32_t> out(kScreenWidth * 3, 0);

    convertRows(*page, argb, 100, 2, out.data(), kScreenWidth);

    EXPECT_EQ(out[0], argb[2]);
    EXPECT_EQ(out[kScreenWidth - 1], argb[2]);
    EXPECT_EQ(out[kScreenWidth], argb[3]);
    EXPECT_EQ(out[2 * kScreenWidth - 1], argb[3]);
    EXPECT_EQ(out[2 * kScreenWidth], 0u);
}

struct ChangeCase {
    const char* name;
    std::vector<std::pair<int, int>> changedPixels;  // x, y
    RowSpan expected;
};

// A span is a first row and a count, with both end rows included: changes in rows 20 and 300 give
// 300 - 20 + 1 = 281 rows. Equal pages give the empty span.
TEST(ChangedRows, SpansFromTheFirstToTheLastChangedRow) {
    const std::vector<ChangeCase> cases = {
        {"nothing", {}, {}},
        {"top left pixel", {{0, 0}}, {0, 1}},
        {"bottom right pixel", {{639, 349}}, {349, 1}},
        {"last pixel of a row", {{639, 200}}, {200, 1}},
        {"two distant rows", {{10, 20}, {600, 300}}, {20, 281}},
        {"first and last row", {{5, 0}, {5, 349}}, kAllRows},
    };
    const auto before = std::make_unique<Page>();
    for (const ChangeCase& c : cases) {
        auto after = std::make_unique<Page>();
        for (auto [x, y] : c.changedPixels) setPixelOf(*after, x, y, 7);
        EXPECT_EQ(changedRows(*before, *after), c.expected) << c.name;
    }
}

TEST(Unite, CoversBothSpansAndIgnoresAnEmptyOne) {
    struct Case {
        RowSpan a, b, expected;
    };
    // The rows between two spans are covered too: {5, 3} ends at row 7 and {20, 2} at row 21, so
    // the result runs from 5 to 21, which is 17 rows. An empty span must add nothing, whatever its
    // first row says.
    const Case cases[] = {
        {{}, {}, {}},
        {{}, {5, 3}, {5, 3}},
        {{5, 3}, {}, {5, 3}},
        {{5, 3}, {20, 2}, {5, 17}},
        {{20, 2}, {5, 3}, {5, 17}},
        {{0, 350}, {100, 1}, kAllRows},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unite(c.a, c.b), c.expected)
            << c.a.first << "+" << c.a.count << " " << c.b.first << "+" << c.b.count;
    }
}

}  // namespace
}  // namespace veldrox
