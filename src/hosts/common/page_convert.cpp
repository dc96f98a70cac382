#include "hosts/common/page_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace veldrox {
namespace {

const std::uint8_t* rowOf(const Page& page, int row) {
    return page.data() + row * kScreenWidth;
}

// Mixes two pixels lane by lane, `weightOfB` 256ths of b. Two lanes at a time: a lane
// times 256 still fits in the 16 bits between two lanes.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weightOfB) {
    const std::uint32_t weightOfA = 256 - weightOfB;
    const std::uint32_t lanes02 =
        ((a & 0x00FF00FFu) * weightOfA + (b & 0x00FF00FFu) * weightOfB) >> 8 & 0x00FF00FFu;
    const std::uint32_t lanes13 =
        ((a >> 8 & 0x00FF00FFu) * weightOfA + (b >> 8 & 0x00FF00FFu) * weightOfB) & 0xFF00FF00u;
    return lanes02 | lanes13;
}

// Sixteen bytes at once, and the same widened to 16 bits: GCC's and Clang's vector
// types, which become vector instructions at any optimisation level.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(32)));

// Mixes two rows byte by byte, which is the same as lane by lane.
void mixRows(const std::uint32_t* a, const std::uint32_t* b, int weightOfB, std::uint32_t* out,
             int width) {
    if (weightOfB == 0) {
        std::memcpy(out, a, width * sizeof(std::uint32_t));
        return;
    }
    const auto* from = reinterpret_cast<const std::uint8_t*>(a);
    const auto* to = reinterpret_cast<const std::uint8_t*>(b);
    auto* mixed = reinterpret_cast<std::uint8_t*>(out);
    const auto weightOfTo = static_cast<std::uint16_t>(weightOfB);
    const auto weightOfFrom = static_cast<std::uint16_t>(256 - weightOfB);
    const int bytes = width * 4;
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        Bytes16 x;
        Bytes16 y;
        std::memcpy(&x, from + i, 16);
        std::memcpy(&y, to + i, 16);
        const Words16 sum = __builtin_convertvector(x, Words16) * weightOfFrom +
                            __builtin_convertvector(y, Words16) * weightOfTo;
        const Bytes16 result = __builtin_convertvector(sum >> 8, Bytes16);
        std::memcpy(mixed + i, &result, 16);
    }
    for (; i < bytes; ++i) {
        mixed[i] = static_cast<std::uint8_t>((from[i] * weightOfFrom + to[i] * weightOfTo) >> 8);
    }
}

// The page pixel under `offset` output pixels into a picture `size` pixels long,
// held to the picture's ends.
int pagePixelAt(int offset, int size, int pagePixels) {
    if (offset < 0 || size <= 0) return 0;
    return std::min(static_cast<int>(static_cast<long long>(offset) * pagePixels / size),
                    pagePixels - 1);
}

}  // namespace

PictureArea pictureArea(int outputWidth, int outputHeight) {
    int width = outputWidth;
    int height = outputWidth * 3 / 4;
    if (height > outputHeight) {
        height = outputHeight;
        width = outputHeight * 4 / 3;
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

ScreenPoint screenPointAt(const PictureArea& area, int outputX, int outputY) {
    return {pagePixelAt(outputX - area.x, area.width, kScreenWidth),
            pagePixelAt(outputY - area.y, area.height, kScreenHeight)};
}

WindowMetrics unscaledWindow(int width, int height) {
    return {width, height, width, height};
}

int pixelUnderPoint(int point, int points, int pixels) {
    if (points <= 0 || points == pixels) return point;
    // The middle of the point, (point + 1/2) points in, in whole pixels; in 64 bits, so
    // a pointer far outside a huge window cannot overflow.
    const long long twice = (2LL * point + 1) * pixels;
    const long long twoPoints = 2LL * points;
    return static_cast<int>(twice >= 0 ? twice / twoPoints : (twice - twoPoints + 1) / twoPoints);
}

namespace {

struct WindowPixel {
    PictureArea picture;
    int x = 0, y = 0;
};

WindowPixel windowPixelAt(const WindowMetrics& window, int x, int y) {
    return {pictureArea(window.pixelsWide, window.pixelsHigh),
            pixelUnderPoint(x, window.pointsWide, window.pixelsWide),
            pixelUnderPoint(y, window.pointsHigh, window.pixelsHigh)};
}

}  // namespace

ScreenPoint screenPointAt(const WindowMetrics& window, int x, int y) {
    const WindowPixel at = windowPixelAt(window, x, y);
    return screenPointAt(at.picture, at.x, at.y);
}

bool pointOverPicture(const WindowMetrics& window, int x, int y) {
    const WindowPixel at = windowPixelAt(window, x, y);
    return at.x >= at.picture.x && at.x < at.picture.x + at.picture.width && at.y >= at.picture.y &&
           at.y < at.picture.y + at.picture.height;
}

std::optional<ScreenPoint> pointerOverWindow(const WindowMetrics& window, int x, int y) {
    if (x < 0 || y < 0 || x >= window.pointsWide || y >= window.pointsHigh) return std::nullopt;
    return screenPointAt(window, x, y);
}

PixelColours argbColours(const AttributeColours& colours) {
    PixelColours argb{};
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = colours[i];
        argb[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    }
    return argb;
}

void convertPage(const Page& page, const AttributeColours& colours, std::uint32_t* argb,
                 int pitchPixels) {
    const PixelColours pixels = argbColours(colours);
    for (int row = 0; row < kScreenHeight; ++row) {
        const std::uint8_t* in = rowOf(page, row);
        std::uint32_t* out = argb + row * pitchPixels;
        for (int x = 0; x < kScreenWidth; ++x) out[x] = pixels[in[x] & 15];
    }
}

namespace {

std::uint16_t attributesOf(const std::uint8_t* row) {
    std::uint16_t bits = 0;
    for (int x = 0; x < kScreenWidth; ++x) bits |= static_cast<std::uint16_t>(1u << (row[x] & 15));
    return bits;
}

}  // namespace

int markChangedRows(const Page& before, const Page& after, RowFlags& changed) {
    int count = 0;
    for (int row = 0; row < kScreenHeight; ++row) {
        changed[row] = std::memcmp(rowOf(before, row), rowOf(after, row), kScreenWidth) != 0;
        count += changed[row] ? 1 : 0;
    }
    return count;
}

std::vector<Tap> areaTaps(int sourceSize, int outputSize) {
    std::vector<Tap> taps(std::max(outputSize, 0));
    if (sourceSize <= 0) return taps;
    // Positions in units of 1/outputSize of a source pixel, so that all is whole numbers:
    // output pixel i covers [i * sourceSize, (i + 1) * sourceSize).
    for (int i = 0; i < outputSize; ++i) {
        const long long start = static_cast<long long>(i) * sourceSize;
        const long long end = start + sourceSize;
        const int near = static_cast<int>(start / outputSize);
        const long long boundary = static_cast<long long>(near + 1) * outputSize;
        Tap& tap = taps[i];
        tap = {near, near, 0};
        if (end <= boundary || near + 1 >= sourceSize) continue;
        // A picture pixel larger than a page pixel (a picture smaller than the page)
        // mixes only the first two page pixels it covers.
        const long long farPart = std::min(end, boundary + outputSize) - boundary;
        const int weight = static_cast<int>((farPart * 256 + sourceSize / 2) / sourceSize);
        if (weight == 256) {
            tap = {near + 1, near + 1, 0};
        } else if (weight > 0) {
            tap = {near, near + 1, weight};
        }
    }
    return taps;
}

void PagePicture::setSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columnSource_.clear();
    columnMixes_.clear();
    for (const Tap& tap : areaTaps(kScreenWidth, width_)) {
        if (tap.far != tap.near) {
            columnMixes_.push_back({static_cast<int>(columnSource_.size()), tap.near,
                                    static_cast<std::uint32_t>(tap.farWeight)});
        }
        columnSource_.push_back(tap.near);
    }
    rowTaps_ = areaTaps(kScreenHeight, height_);
    wideRows_.assign(static_cast<std::size_t>(width_) * kScreenHeight, 0);
    valid_ = false;
}

void PagePicture::scaleRowAcross(const Page& page, const PixelColours& colours, int row) {
    const std::uint8_t* attrs = rowOf(page, row);
    std::uint32_t* out = wideRow(row);
    for (int x = 0; x < width_; ++x) out[x] = colours[attrs[columnSource_[x]] & 15];
    for (const Mix& m : columnMixes_) {
        out[m.at] = mix(colours[attrs[m.near] & 15], colours[attrs[m.near + 1] & 15], m.weight);
    }
}

void PagePicture::noteWritten(int row) {
    if (written_.count > 0) {
        RowSpan& last = written_.spans[written_.count - 1];
        if (last.first + last.count == row || written_.count == kMaxSpans) {
            last.count = row - last.first + 1;
            return;
        }
    }
    written_.spans[written_.count++] = {row, 1};
}

// The rows not yet marked that show an attribute whose colour is new; answers how many.
int PagePicture::markRecolouredRows(const PixelColours& colours) {
    std::uint16_t recoloured = 0;
    for (int a = 0; a < 16; ++a)
        if (colours[a] != colours_[a]) recoloured |= static_cast<std::uint16_t>(1u << a);
    if (recoloured == 0) return 0;
    int count = 0;
    for (int row = 0; row < kScreenHeight; ++row) {
        if (changed_[row] || (rowAttributes_[row] & recoloured) == 0) continue;
        changed_[row] = true;
        count += 1;
    }
    return count;
}

const PagePicture::WrittenRows& PagePicture::update(const Page& page, const PixelColours& colours,
                                                    std::uint32_t* out, int pitchPixels) {
    written_.count = 0;
    if (width_ == 0 || height_ == 0) return written_;
    if (!valid_) {
        changed_.fill(true);
    } else {
        const int rows = markChangedRows(shown_, page, changed_) + markRecolouredRows(colours);
        colours_ = colours;
        if (rows == 0) return written_;
    }
    for (int row = 0; row < kScreenHeight; ++row) {
        if (!changed_[row]) continue;
        scaleRowAcross(page, colours, row);
        std::memcpy(shown_.data() + row * kScreenWidth, rowOf(page, row), kScreenWidth);
        rowAttributes_[row] = attributesOf(rowOf(page, row));
    }
    colours_ = colours;
    valid_ = true;
    for (int y = 0; y < height_; ++y) {
        const Tap& tap = rowTaps_[y];
        if (!changed_[tap.near] && !changed_[tap.far]) continue;
        mixRows(wideRow(tap.near), wideRow(tap.far), tap.farWeight, out + y * pitchPixels, width_);
        noteWritten(y);
    }
    return written_;
}

}  // namespace veldrox
