#include "machine/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/conversions.h"
#include "machine/machine.h"
#include "machine/machine_state.h"
#include "machine/text.h"

namespace veldrox {
namespace {

ScreenState& screen = machine.screen;

bool onScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

std::uint8_t& pixelRef(int x, int y) {
    return screen.pages[screen.drawPage][y * kScreenWidth + x];
}

// A box of the drawing page changed: it is shown again, and copied by the next
// showDrawingPage.
void touch(const PixelBox& box) {
    screen.unshown[screen.drawPage].add(box);
    screen.apart.add(box);
}

// The box around the pixels a drawing call changed, which it touches once at its end:
// a pixel written with the value it had changes nothing. It holds the drawing page's
// pixels, so that a figure's pixels need not look up the page each.
struct ChangedArea {
    std::uint8_t* pixels = screen.pages[screen.drawPage].data();
    PixelBox box{kScreenWidth, kScreenHeight, -1, -1};
    void include(int x, int y) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
    }
    // Writes a pixel known to be on the screen.
    void write(int x, int y, std::uint8_t value) {
        std::uint8_t& pixel = pixels[y * kScreenWidth + x];
        if (pixel == value) return;
        pixel = value;
        include(x, y);
    }
    ~ChangedArea() {
        if (box.right >= 0) touch(box);
    }
    ChangedArea() = default;
    ChangedArea(const ChangedArea&) = delete;
    ChangedArea& operator=(const ChangedArea&) = delete;
};

void put(int x, int y, std::uint8_t value, ChangedArea& changed) {
    if (onScreen(x, y)) changed.write(x, y, value);
}

void plot(int x, int y, int attr, ChangedArea& changed) {
    put(x, y, static_cast<std::uint8_t>(attr & 15), changed);
}

void horizontalRun(int x1, int x2, int y, int attr, ChangedArea& changed) {
    if (y < 0 || y >= kScreenHeight) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    if (x1 > x2) return;
    auto* row = &screen.pages[screen.drawPage][y * kScreenWidth];
    const auto value = static_cast<std::uint8_t>(attr & 15);
    // Only the span from the first to the last pixel that differs is new.
    auto* first = std::find_if(row + x1, row + x2 + 1, [value](auto p) { return p != value; });
    if (first == row + x2 + 1) return;
    auto* last = row + x2;
    while (*last == value) --last;
    std::fill(first, last + 1, value);
    changed.include(static_cast<int>(first - row), y);
    changed.include(static_cast<int>(last - row), y);
}

// Coordinates and radii as the game's 16-bit numbers hold them: far off the screen
// is as good as anywhere further, and no figure's loop runs long. NaN counts as 0.
constexpr double kFarthest = 32767;

int roundPixel(double v) {
    return roundHalfEven(std::clamp(v, -kFarthest, kFarthest));
}

// Calls plot(dx, dy) for the points of one quadrant of the outline of an ellipse of
// horizontal radius rx about its centre: the columns for the flat part and the rows
// for the steep part, so the outline has no gaps whatever its shape.
template <typename Plot>
void walkOutline(double rx, Plot plot) {
    const double ry = rx * kCircleAspect;
    const int maxDx = roundPixel(rx);
    for (int dx = 0; dx <= maxDx; ++dx) {
        const double t = std::min(1.0, dx / rx);
        plot(dx, roundPixel(ry * std::sqrt(1.0 - t * t)));
    }
    const int maxDy = roundPixel(ry);
    for (int dy = 0; dy <= maxDy; ++dy) {
        const double t = ry > 0 ? std::min(1.0, dy / ry) : 1.0;
        plot(roundPixel(rx * std::sqrt(1.0 - t * t)), dy);
    }
}

// The outlines of the whole radii below this are worked out once: a ball is drawn as
// stacked outlines of such radii every frame, and their square roots never change.
constexpr int kKeptOutlines = 64;

struct Outline {
    int count = 0;
    std::array<std::array<std::int8_t, 2>, 2 * kKeptOutlines + 2> points{};
};

const Outline& keptOutline(int radius) {
    static std::array<Outline, kKeptOutlines> outlines{};
    Outline& outline = outlines[radius];
    if (outline.count == 0) {
        walkOutline(radius, [&outline](int dx, int dy) {
            outline.points[outline.count++] = {static_cast<std::int8_t>(dx),
                                               static_cast<std::int8_t>(dy)};
        });
    }
    return outline;
}

// The outline of an ellipse about (cx, cy), each point mirrored into the four
// quadrants; an ellipse wholly on the screen needs no test a pixel.
void drawOutline(int cx, int cy, double rx, std::uint8_t value, ChangedArea& changed) {
    const int maxDx = roundPixel(rx), maxDy = roundPixel(rx * kCircleAspect);
    const bool whole = cx - maxDx >= 0 && cx + maxDx < kScreenWidth && cy - maxDy >= 0 &&
                       cy + maxDy < kScreenHeight;
    const auto plot = [&](int dx, int dy) {
        if (whole) {
            changed.write(cx + dx, cy + dy, value);
            changed.write(cx - dx, cy + dy, value);
            changed.write(cx + dx, cy - dy, value);
            changed.write(cx - dx, cy - dy, value);
        } else {
            put(cx + dx, cy + dy, value, changed);
            put(cx - dx, cy + dy, value, changed);
            put(cx + dx, cy - dy, value, changed);
            put(cx - dx, cy - dy, value, changed);
        }
    };
    if (rx < kKeptOutlines && rx == std::floor(rx)) {
        const Outline& outline = keptOutline(static_cast<int>(rx));
        for (int i = 0; i < outline.count; ++i) plot(outline.points[i][0], outline.points[i][1]);
    } else {
        walkOutline(rx, plot);
    }
}

// Copies the boxes where the pages may differ from page 1 onto page 0; the rows of a
// box that really differ are page 0's to show again.
void copyApartBoxes() {
    const Page& from = screen.pages[1];
    Page& to = screen.pages[0];
    if (screen.apart.all()) {
        if (from != to) screen.unshown[0].addAll();
        to = from;
        return;
    }
    for (const PixelBox& box : screen.apart) {
        const int width = box.right - box.left + 1;
        int top = kScreenHeight, bottom = -1;
        for (int y = box.top; y <= box.bottom; ++y) {
            const int at = y * kScreenWidth + box.left;
            if (std::memcmp(&to[at], &from[at], width) == 0) continue;
            std::memcpy(&to[at], &from[at], width);
            top = std::min(top, y);
            bottom = y;
        }
        if (bottom >= 0) screen.unshown[0].add({box.left, top, box.right, bottom});
    }
}

std::uint8_t combined(std::uint8_t dst, std::uint8_t src, PutMode mode) {
    switch (mode) {
        case PutMode::Pset:
            return src;
        case PutMode::Preset:
            return static_cast<std::uint8_t>(15 - src);
        case PutMode::And:
            return static_cast<std::uint8_t>(dst & src);
        case PutMode::Or:
            return static_cast<std::uint8_t>(dst | src);
        case PutMode::Xor:
            return static_cast<std::uint8_t>(dst ^ src);
    }
    return dst;
}

}  // namespace

void selectPages(int drawPage, int shownPage) {
    screen.drawPage = std::clamp(drawPage, 0, 1);
    screen.shownPage = std::clamp(shownPage, 0, 1);
}
int drawingPageNumber() {
    return screen.drawPage;
}
int shownPageNumber() {
    return screen.shownPage;
}

void clearPage() {
    Page& page = screen.pages[screen.drawPage];
    // Only the rows from the first to the last that held anything change.
    const auto first = std::find_if(page.begin(), page.end(), [](auto p) { return p != 0; });
    if (first != page.end()) {
        const auto last = std::find_if(page.rbegin(), page.rend(), [](auto p) { return p != 0; });
        const auto top = static_cast<int>(first - page.begin()) / kScreenWidth;
        const auto bottom = static_cast<int>(page.rend() - last - 1) / kScreenWidth;
        std::fill(first, last.base(), std::uint8_t{0});
        touch({0, top, kScreenWidth - 1, bottom});
    }
    locate(1, 1);
}

void showDrawingPage() {
    copyApartBoxes();
    screen.apart.clear();
    frameTick();
}

void presentShownPage(Host& host) {
    ChangedBoxes& changed = screen.unshown[screen.shownPage];
    if (screen.presentedPage != screen.shownPage) changed.addAll();
    host.present(shownPage(), attributeColours(), changed);
    changed.clear();
    screen.presentedPage = screen.shownPage;
}

void setPixel(int x, int y, int attr) {
    ChangedArea changed;
    plot(x, y, attr, changed);
}

int pixelAt(int x, int y) {
    return onScreen(x, y) ? pixelRef(x, y) : 0;
}

void drawLine(double fx1, double fy1, double fx2, double fy2, int attr) {
    int x1 = roundPixel(fx1), y1 = roundPixel(fy1);
    const int x2 = roundPixel(fx2), y2 = roundPixel(fy2);
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    ChangedArea changed;
    while (true) {
        plot(x1, y1, attr, changed);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void drawBox(int x1, int y1, int x2, int y2, int attr) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    ChangedArea changed;
    horizontalRun(x1, x2, y1, attr, changed);
    horizontalRun(x1, x2, y2, attr, changed);
    for (int y = std::max(y1 + 1, 0); y < std::min(y2, kScreenHeight); ++y) {
        plot(x1, y, attr, changed);
        plot(x2, y, attr, changed);
    }
}

void fillBox(int x1, int y1, int x2, int y2, int attr) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, kScreenHeight - 1);
    ChangedArea changed;
    for (int y = y1; y <= y2; ++y) horizontalRun(x1, x2, y, attr, changed);
}

void drawGlyph(int x0, int y0, const Glyph& glyph, int attr) {
    const auto value = static_cast<std::uint8_t>(attr & 15);
    const bool whole = x0 >= 0 && x0 + kGlyphWidth <= kScreenWidth && y0 >= 0 &&
                       y0 + kGlyphHeight <= kScreenHeight;
    ChangedArea changed;
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            const std::uint8_t pixel = (glyph[y] & (0x80 >> x)) != 0 ? value : 0;
            if (whole) {
                changed.write(x0 + x, y0 + y, pixel);
            } else {
                put(x0 + x, y0 + y, pixel, changed);
            }
        }
    }
}

void drawCircle(double fcx, double fcy, double r, int attr) {
    const int cx = roundPixel(fcx), cy = roundPixel(fcy);
    const double rx = std::isnan(r) ? 0 : std::min(std::abs(r), kFarthest);
    ChangedArea changed;
    if (rx < 0.5) {
        plot(cx, cy, attr, changed);
        return;
    }
    drawOutline(cx, cy, rx, static_cast<std::uint8_t>(attr & 15), changed);
}

// The columns [first, last) of an image of `width` pixels at x that lie on the screen;
// empty when none does.
std::pair<int, int> onScreenColumns(int x, int width) {
    const long long first = std::max(0LL, -static_cast<long long>(x));
    const long long last = std::min<long long>(width, static_cast<long long>(kScreenWidth) - x);
    return {static_cast<int>(first), static_cast<int>(std::max(first, last))};
}

void captureImage(int x1, int y1, int x2, int y2, Image& image) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    image.width = std::clamp(x2 - x1 + 1, 0, kMaxImagePixels);
    image.height = image.width > 0 ? std::min(y2 - y1 + 1, kMaxImagePixels / image.width) : 0;
    const Page& from = drawingPage();
    const auto [first, last] = onScreenColumns(x1, image.width);
    // Pixels off the screen read as 0.
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = &image.pixels[y * image.width];
        std::fill(row, row + image.width, std::uint8_t{0});
        const long long py = static_cast<long long>(y1) + y;
        if (py < 0 || py >= kScreenHeight || first == last) continue;
        std::memcpy(row + first, &from[py * kScreenWidth + x1 + first], last - first);
    }
}

void putImage(int x0, int y0, const Image& image, PutMode mode) {
    // An image whose size was set by hand never reads past its pixels.
    const int width = std::clamp(image.width, 0, kMaxImagePixels);
    const int height = width > 0 ? std::clamp(image.height, 0, kMaxImagePixels / width) : 0;
    ChangedArea changed;
    const auto [first, last] = onScreenColumns(x0, width);
    for (int y = 0; y < height; ++y) {
        const long long py = static_cast<long long>(y0) + y;
        if (py < 0 || py >= kScreenHeight) continue;
        const std::uint8_t* source = &image.pixels[y * width];
        const std::uint8_t* row = &changed.pixels[py * kScreenWidth];
        for (int x = first; x < last; ++x) {
            const int px = x0 + x;
            const auto src = static_cast<std::uint8_t>(source[x] & 15);
            changed.write(px, static_cast<int>(py), combined(row[px], src, mode));
        }
    }
}

const Page& page(int number) {
    return screen.pages[std::clamp(number, 0, 1)];
}
const Page& shownPage() {
    return screen.pages[screen.shownPage];
}
const Page& drawingPage() {
    return screen.pages[screen.drawPage];
}

}  // namespace veldrox
