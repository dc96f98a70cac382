#include "hosts/common/page_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace veldrox {
namespace {

// Three canvas rows to a screen row give a 4:3 canvas more than two columns to a
// screen column: every page pixel keeps canvas pixels of its own colour alone.
constexpr int kLeastCanvasRowsPerScreenRow = 3;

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

CanvasPixels canvasPixels(int shownWidth, int shownHeight, double pixelRatio) {
    // A canvas pixel is to cover at most two device pixels each way, and no more than
    // one CSS pixel.
    const double finestRows = shownHeight / std::clamp(pixelRatio, 1.0, 2.0);
    const int rowsPerScreenRow = std::max(kLeastCanvasRowsPerScreenRow,
                                          static_cast<int>(std::ceil(finestRows / kScreenHeight)));
    const int rows = rowsPerScreenRow * kScreenHeight;
    if (rows >= shownHeight) return {shownWidth, shownHeight};
    const auto width =
        static_cast<int>(std::lround(static_cast<double>(rows) * shownWidth / shownHeight));
    return {width, rows};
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
    columnNear_.clear();
    columnFar_.clear();
    columnMixes_.clear();
    mixWeights_.clear();
    for (const Tap& tap : areaTaps(kScreenWidth, width_)) {
        if (tap.far != tap.near) {
            const auto weight = static_cast<std::uint32_t>(tap.farWeight);
            auto known = std::find(mixWeights_.begin(), mixWeights_.end(), weight);
            if (known == mixWeights_.end()) known = mixWeights_.insert(known, weight);
            const auto table = static_cast<int>(known - mixWeights_.begin()) * 256;
            columnMixes_.push_back({static_cast<int>(columnNear_.size()), tap.near, table});
        }
        columnNear_.push_back(tap.near);
        columnFar_.push_back(tap.far);
    }
    rowTaps_ = areaTaps(kScreenHeight, height_);
    columnsShowing_ = showing(columnNear_, columnFar_, kScreenWidth);
    std::vector<int> rowNear, rowFar;
    for (const Tap& tap : rowTaps_) {
        rowNear.push_back(tap.near);
        rowFar.push_back(tap.far);
    }
    rowsShowing_ = showing(rowNear, rowFar, kScreenHeight);
    wideRows_.assign(static_cast<std::size_t>(width_) * 2, 0);
    mixedColours_.assign(mixWeights_.size() * 256, 0);
    valid_ = false;
}

// Every mix of two attributes' colours at each weight the columns use: a picture has
// only a few weights, and a mixed pixel is then one look-up.
void PagePicture::mixColours(const PixelColours& colours) {
    for (std::size_t w = 0; w < mixWeights_.size(); ++w) {
        for (int a = 0; a < 16; ++a) {
            for (int b = 0; b < 16; ++b)
                mixedColours_[w * 256 + a * 16 + b] = mix(colours[a], colours[b], mixWeights_[w]);
        }
    }
}

// Columns first to last (inclusive) of a page row, scaled across into the slot of
// wideRows_ that holds that row: rows next to each other take different slots.
const std::uint32_t* PagePicture::scaleRowAcross(const Page& page, const PixelColours& colours,
                                                 int row, int first, int last) {
    std::uint32_t* out = wideRows_.data() + static_cast<std::ptrdiff_t>(row % 2) * width_;
    if (slotRow_[row % 2] == row) return out;
    slotRow_[row % 2] = row;
    const std::uint8_t* attrs = rowOf(page, row);
    for (int x = first; x <= last; ++x) out[x] = colours[attrs[columnNear_[x]] & 15];
    const auto from = std::lower_bound(columnMixes_.begin(), columnMixes_.end(), first,
                                       [](const Mix& m, int at) { return m.at < at; });
    for (auto m = from; m != columnMixes_.end() && m->at <= last; ++m) {
        out[m->at] =
            mixedColours_[m->table + (attrs[m->near] & 15) * 16 + (attrs[m->near + 1] & 15)];
    }
    return out;
}

// For each of `pagePixels` page pixels, the picture pixels from the first whose far page
// pixel is at or after it to the last whose near one is at or before it.
PagePicture::Showing PagePicture::showing(const std::vector<int>& near, const std::vector<int>& far,
                                          int pagePixels) {
    Showing range;
    for (int at = 0; at < pagePixels; ++at) {
        const auto from = std::lower_bound(far.begin(), far.end(), at);
        const auto to = std::upper_bound(near.begin(), near.end(), at);
        range.first.push_back(static_cast<int>(from - far.begin()));
        range.last.push_back(static_cast<int>(to - near.begin()) - 1);
    }
    return range;
}

void PagePicture::drawPageBox(const Page& page, const PixelColours& colours, const PixelBox& box,
                              std::uint32_t* out, int pitchPixels) {
    const PictureRange across = columnsShowing_.of(box.left, box.right);
    const PictureRange down = rowsShowing_.of(box.top, box.bottom);
    if (across.first > across.last || down.first > down.last) return;
    // Each picture row is made as soon as its two page rows are scaled across, so the
    // scaled rows are still in the cache. The page rows next to the box's, which its
    // edge rows mix in, are scaled too, across the same columns.
    const int width = across.last - across.first + 1;
    slotRow_ = {-1, -1};
    for (int y = down.first; y <= down.last; ++y) {
        const Tap& tap = rowTaps_[y];
        const std::uint32_t* near =
            scaleRowAcross(page, colours, tap.near, across.first, across.last);
        const std::uint32_t* far =
            scaleRowAcross(page, colours, tap.far, across.first, across.last);
        mixRows(near + across.first, far + across.first, tap.farWeight,
                out + static_cast<std::ptrdiff_t>(y) * pitchPixels + across.first, width);
    }
    noteWritten({across.first, down.first, across.last, down.last});
}

void PagePicture::noteWritten(const PixelBox& box) {
    if (written_.count == kMaxWritten) {
        PixelBox& last = written_.boxes[kMaxWritten - 1];
        last = {std::min(last.left, box.left), std::min(last.top, box.top),
                std::max(last.right, box.right), std::max(last.bottom, box.bottom)};
        return;
    }
    written_.boxes[written_.count++] = box;
}

// The pixels of the page that show an attribute whose colour is new, from the first
// to the last of each row that shows it. Only a change of colours looks for them, so a
// frame in the same colours costs nothing here; the search runs with memchr, one
// attribute at a time (a page holds the attributes 0-15 only), and for an attribute the
// page did not show before only through the boxes drawn since.
void PagePicture::addRecolouredSpans(const Page& page, const PixelColours& colours) {
    constexpr PixelBox wholePage{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    for (int a = 0; a < 16; ++a) {
        if (colours[a] == colours_[a]) continue;
        const auto attr = static_cast<std::uint8_t>(a);
        const auto bit = static_cast<std::uint16_t>(1u << a);
        bool shown = false;
        if ((unshown_ & bit) == 0) {
            shown = addSpansOf(page, attr, wholePage);
        } else {
            const ChangedBoxes& drawn = drawnSinceUnshown_[a];
            if (drawn.all()) {
                shown = addSpansOf(page, attr, wholePage);
            } else {
                for (const PixelBox& box : drawn) shown = addSpansOf(page, attr, box) || shown;
            }
        }
        if (shown) {
            unshown_ &= static_cast<std::uint16_t>(~bit);
        } else {
            unshown_ |= bit;
            drawnSinceUnshown_[a].clear();
        }
    }
}

// Adds, for each row of `within` that shows `attr` there, the span from its first to
// its last such pixel; whether there was one. Rows the whole page wide are searched as
// one run of bytes, so that one memchr passes over all the rows without the attribute.
bool PagePicture::addSpansOf(const Page& page, std::uint8_t attr, const PixelBox& within) {
    const bool wholeRows = within.left == 0 && within.right == kScreenWidth - 1;
    const auto width = static_cast<std::size_t>(within.right - within.left + 1);
    const std::uint8_t* const end = rowOf(page, within.bottom) + within.left + width;
    bool found = false;
    for (int row = within.top; row <= within.bottom; ++row) {
        const std::uint8_t* from = rowOf(page, row) + within.left;
        const std::size_t length = wholeRows ? static_cast<std::size_t>(end - from) : width;
        const void* first = std::memchr(from, attr, length);
        if (first == nullptr) {
            if (wholeRows) break;
            continue;
        }
        const auto at = static_cast<int>(static_cast<const std::uint8_t*>(first) - page.data());
        if (wholeRows) {
            row = at / kScreenWidth;
            from = rowOf(page, row);
        }
        const int left = at - row * kScreenWidth;
        int right = within.right;
        while (from[right - within.left] != attr) --right;
        toDraw_.add({left, row, right, row});
        found = true;
    }
    return found;
}

// Keeps, for each attribute the page did not show, where it may show since.
void PagePicture::noteDrawnWhereUnshown(const ChangedBoxes& drawn) {
    if (drawn.all()) {
        unshown_ = 0;
        return;
    }
    for (int a = 0; a < 16; ++a) {
        if ((unshown_ >> a & 1u) != 0) drawnSinceUnshown_[a].add(drawn);
    }
}

const PagePicture::Written& PagePicture::update(const Page& page, const PixelColours& colours,
                                                const ChangedBoxes& changed, std::uint32_t* out,
                                                int pitchPixels) {
    written_.count = 0;
    if (width_ == 0 || height_ == 0) return written_;
    toDraw_ = changed;
    if (!valid_) toDraw_.addAll();
    noteDrawnWhereUnshown(toDraw_);
    if (!toDraw_.all()) addRecolouredSpans(page, colours);
    if (!valid_ || colours != colours_) mixColours(colours);
    colours_ = colours;
    valid_ = true;
    if (toDraw_.all()) {
        drawPageBox(page, colours, {0, 0, kScreenWidth - 1, kScreenHeight - 1}, out, pitchPixels);
    } else {
        for (const PixelBox& box : toDraw_) drawPageBox(page, colours, box, out, pitchPixels);
    }
    return written_;
}

}  // namespace veldrox
