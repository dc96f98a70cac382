#include "icons/ico.h"

#include <cstddef>

#include "icons/png.h"

namespace veldrox::icons {

namespace {

constexpr int kPngSize = 256;
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint32_t kBitmapHeaderBytes = 40;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A bitmap as an icon keeps it: the header (its height counts the colour rows and the
// mask's), blue-green-red-alpha rows from the bottom up, then the transparency
// mask, a bit a pixel, all clear: every pixel of the game's icon is shown.
std::vector<std::uint8_t> iconBitmap(const IcoPicture& picture) {
    const auto size = static_cast<std::uint32_t>(picture.size);
    const std::uint32_t maskRowBytes = (size + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    put32(out, kBitmapHeaderBytes);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);   // planes
    put16(out, 32);  // bits a pixel
    put32(out, 0);   // not compressed
    put32(out, size * size * 4 + maskRowBytes * size);
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: none
    for (std::uint32_t row = size; row-- > 0;) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const std::size_t at = (row * size + x) * 3;
            out.push_back(picture.rgb[at + 2]);
            out.push_back(picture.rgb[at + 1]);
            out.push_back(picture.rgb[at]);
            out.push_back(0xFF);
        }
    }
    out.resize(out.size() + static_cast<std::size_t>(maskRowBytes) * size, 0);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeIco(std::span<const IcoPicture> pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const IcoPicture& picture : pictures)
        images.push_back(picture.size == kPngSize
                             ? encodePng(picture.size, picture.size, picture.rgb)
                             : iconBitmap(picture));
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(pictures.size()));
    auto offset = static_cast<std::uint32_t>(kDirectoryBytes + kEntryBytes * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // A size of 256 is written as 0, the byte's one value left over.
        const auto side = static_cast<std::uint8_t>(pictures[i].size % 256);
        out.push_back(side);
        out.push_back(side);
        out.push_back(0);  // colours: more than a palette holds
        out.push_back(0);  // reserved
        put16(out, 1);     // planes
        put16(out, 32);    // bits a pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace veldrox::icons
