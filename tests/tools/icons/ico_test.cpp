// The Windows icon file read back as Windows reads it: the directory, each entry's
// place, the bitmaps' headers, rows and mask, and the largest size as PNG.
#include "icons/ico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace veldrox::icons {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t littleEndianAt(const Bytes& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width; i-- > 0;) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

// A picture of `size` whose every pixel tells its place: red the column, green the row.
Bytes placePicture(int size) {
    Bytes rgb;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            rgb.push_back(static_cast<std::uint8_t>(x));
            rgb.push_back(static_cast<std::uint8_t>(y));
            rgb.push_back(0x5A);
        }
    return rgb;
}

TEST(IcoTest, EachSizeIsWhereItsEntrySaysAndShowsItsPixelsTheRightWayUp) {
    const std::array<int, 4> sizes = {16, 33, 48, 256};
    std::vector<Bytes> drawn;
    std::vector<IcoPicture> pictures;
    for (int size : sizes) drawn.push_back(placePicture(size));
    for (std::size_t i = 0; i < sizes.size(); ++i) pictures.push_back({sizes[i], drawn[i]});
    const Bytes ico = encodeIco(pictures);

    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(littleEndianAt(ico, 0, 2), 0u);
    EXPECT_EQ(littleEndianAt(ico, 2, 2), 1u);  // an icon
    ASSERT_EQ(littleEndianAt(ico, 4, 2), sizes.size());
    std::size_t expectedOffset = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const int size = sizes[i];
        SCOPED_TRACE(size);
        EXPECT_EQ(ico.at(entry), size % 256);
        EXPECT_EQ(ico.at(entry + 1), size % 256);
        EXPECT_EQ(littleEndianAt(ico, entry + 6, 2), 32u);
        const std::uint32_t bytes = littleEndianAt(ico, entry + 8, 4);
        const std::uint32_t offset = littleEndianAt(ico, entry + 12, 4);
        ASSERT_EQ(offset, expectedOffset);
        ASSERT_LE(offset + bytes, ico.size());
        expectedOffset += bytes;
        if (size == 256) {
            const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            EXPECT_TRUE(std::equal(png.begin(), png.end(), ico.begin() + offset));
            continue;
        }
        // The bitmap: its header, twice its height for the mask, 32 bits a pixel.
        EXPECT_EQ(littleEndianAt(ico, offset, 4), 40u);
        EXPECT_EQ(littleEndianAt(ico, offset + 4, 4), static_cast<std::uint32_t>(size));
        EXPECT_EQ(littleEndianAt(ico, offset + 8, 4), static_cast<std::uint32_t>(2 * size));
        EXPECT_EQ(littleEndianAt(ico, offset + 14, 2), 32u);
        const std::uint32_t maskRow = (static_cast<std::uint32_t>(size) + 31) / 32 * 4;
        EXPECT_EQ(bytes, 40 + static_cast<std::uint32_t>(size * size) * 4 + maskRow * size);
        // The first row stored is the picture's bottom one, blue first, opaque.
        for (const auto [x, y] :
             {std::array{0, size - 1}, std::array{size - 1, 0}, std::array{size / 2, size / 3}}) {
            const std::size_t at =
                offset + 40 + static_cast<std::size_t>((size - 1 - y) * size + x) * 4;
            EXPECT_EQ(ico.at(at), 0x5A) << x << "," << y;
            EXPECT_EQ(ico.at(at + 1), y) << x << "," << y;
            EXPECT_EQ(ico.at(at + 2), x) << x << "," << y;
            EXPECT_EQ(ico.at(at + 3), 0xFF) << x << "," << y;
        }
        // The mask lets every pixel show.
        const std::size_t mask = offset + 40 + static_cast<std::size_t>(size * size) * 4;
        EXPECT_TRUE(std::all_of(ico.begin() + mask, ico.begin() + offset + bytes,
                                [](std::uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

}  // namespace
}  // namespace veldrox::icons
