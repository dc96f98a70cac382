#include "hosts/common/icon_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace veldrox::icons {
namespace {

double toLinear(std::uint8_t level) {
    const double c = level / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t fromLinear(double linear) {
    const double c =
        linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

// Less than this is a rounding error at the end of a span, not a page pixel.
constexpr double kNoShare = 1e-9;

struct Share {
    int pixel = 0;
    double weight = 0;
};

// The page pixels under icon pixel `index` of `count` along one axis, where the icon
// spans `length` page pixels from `start`, each with the part of the icon pixel it covers.
std::vector<Share> sharesOf(double start, double length, int index, int count) {
    const double from = start + length * index / count;
    const double to = start + length * (index + 1) / count;
    std::vector<Share> shares;
    for (int p = static_cast<int>(std::floor(from)); p < to; ++p) {
        const double covered = std::min(to, p + 1.0) - std::max(from, static_cast<double>(p));
        if (covered > kNoShare) shares.push_back({p, covered / (to - from)});
    }
    return shares;
}

}  // namespace

std::vector<std::uint8_t> iconPixels(const Page& page, const AttributeColours& colours,
                                     const SquareCrop& crop, int size) {
    std::array<std::array<double, 3>, 16> linear{};
    for (int a = 0; a < 16; ++a)
        linear[a] = {toLinear(colours[a].r), toLinear(colours[a].g), toLinear(colours[a].b)};

    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(size) * size * 3);
    for (int iy = 0; iy < size; ++iy) {
        const auto rows = sharesOf(crop.top, crop.rows(), iy, size);
        for (int ix = 0; ix < size; ++ix) {
            const auto columns = sharesOf(crop.left, crop.width, ix, size);
            std::array<double, 3> sum{};
            for (const Share& row : rows) {
                for (const Share& column : columns) {
                    const int attr = page[row.pixel * kScreenWidth + column.pixel] & 15;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += row.weight * column.weight * linear[attr][c];
                }
            }
            for (double s : sum) rgb.push_back(fromLinear(s));
        }
    }
    return rgb;
}

}  // namespace veldrox::icons
