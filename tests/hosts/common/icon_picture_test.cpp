// Resampling a square of the page into an icon: the screen's tall pixels, the
// share of each page pixel and the mixing in linear light.
#include "hosts/common/icon_picture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace veldrox::icons {
namespace {

constexpr int kWhite = 1;  // every other attribute is black

AttributeColours blackAndWhite() {
    AttributeColours colours{};
    colours[kWhite] = {255, 255, 255};
    return colours;
}

void fill(Page& page, int left, int top, int right, int bottom, int attr) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            page[y * kScreenWidth + x] = static_cast<std::uint8_t>(attr);
}

// The red level of each icon pixel of one row or one column.
std::vector<int> redsAlong(const std::vector<std::uint8_t>& rgb, int size, bool row, int at) {
    std::vector<int> reds;
    for (int i = 0; i < size; ++i) reds.push_back(rgb[(row ? at * size + i : i * size + at) * 3]);
    return reds;
}

struct Run {
    int count, red;
};
std::vector<int> runs(std::initializer_list<Run> list) {
    std::vector<int> reds;
    for (const Run& run : list) reds.insert(reds.end(), run.count, run.red);
    return reds;
}

TEST(IconPixels, AScreenSquareIsAsManyRowsAsA480By640ScreenMakesIt) {
    // 96 columns are 70 rows: the top 35 white make the top half of the icon white.
    auto page = std::make_unique<Page>();
    fill(*page, 100, 100, 195, 134, kWhite);
    const SquareCrop crop{100, 100, 96};
    EXPECT_DOUBLE_EQ(crop.rows(), 70.0);
    const auto rgb = iconPixels(*page, blackAndWhite(), crop, 16);
    ASSERT_EQ(rgb.size(), 16u * 16 * 3);
    EXPECT_EQ(redsAlong(rgb, 16, false, 5), runs({{8, 255}, {8, 0}}));
    EXPECT_EQ(redsAlong(rgb, 16, true, 3), std::vector<int>(16, 255));
}

TEST(IconPixels, EachIconPixelMixesThePagePixelsUnderItInLinearLight) {
    // Columns 0-31 of the crop black, 32-95 white.
    auto page = std::make_unique<Page>();
    fill(*page, 132, 0, 195, kScreenHeight - 1, kWhite);
    const SquareCrop crop{100, 100, 96};
    struct Case {
        int size;
        std::vector<int> reds;
    };
    // A third of white is 1/3 in linear light, 156 in sRGB.
    const Case cases[] = {{2, {156, 255}},
                          {3, {0, 255, 255}},
                          {5, {0, 156, 255, 255, 255}},
                          {32, runs({{10, 0}, {1, 156}, {21, 255}})},
                          {192, runs({{64, 0}, {128, 255}})}};  // a page pixel two icon pixels wide
    for (const auto& c : cases) {
        const auto rgb = iconPixels(*page, blackAndWhite(), crop, c.size);
        EXPECT_EQ(redsAlong(rgb, c.size, true, c.size / 2), c.reds) << c.size;
    }
}

}  // namespace
}  // namespace veldrox::icons
