#include "machine/screen.h"

#include <algorithm>
#include <cmath>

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

void plot(int x, int y, int attr) {
    if (onScreen(x, y)) pixelRef(x, y) = static_cast<std::uint8_t>(attr & 15);
}

void horizontalRun(int x1, int x2, int y, int attr) {
    if (y < 0 || y >= kScreenHeight) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, kScreenWidth - 1);
    if (x1 > x2) return;
    auto* row = &screen.pages[screen.drawPage][y * kScreenWidth];
    std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(attr & 15));
}

// Coordinates and radii as the game's 16-bit numbers hold them: far off the screen
// is as good as anywhere further, and no figure's loop runs long. NaN counts as 0.
constexpr double kFarthest = 32767;

int roundPixel(double v) {
    return roundHalfEven(std::clamp(v, -kFarthest, kFarthest));
}

// Plots the four mirror images of a point of an ellipse about its centre.
void plotQuadrants(int cx, int cy, int dx, int dy, int attr) {
    plot(cx + dx, cy + dy, attr);
    plot(cx - dx, cy + dy, attr);
    plot(cx + dx, cy - dy, attr);
    plot(cx - dx, cy - dy, attr);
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
    screen.pages[screen.drawPage].fill(0);
    locate(1, 1);
}

void showDrawingPage() {
    screen.pages[0] = screen.pages[1];
    frameTick();
}

void setPixel(int x, int y, int attr) {
    plot(x, y, attr);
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
    while (true) {
        plot(x1, y1, attr);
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
    horizontalRun(x1, x2, y1, attr);
    horizontalRun(x1, x2, y2, attr);
    for (int y = std::max(y1 + 1, 0); y < std::min(y2, kScreenHeight); ++y) {
        plot(x1, y, attr);
        plot(x2, y, attr);
    }
}

void fillBox(int x1, int y1, int x2, int y2, int attr) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, kScreenHeight - 1);
    for (int y = y1; y <= y2; ++y) horizontalRun(x1, x2, y, attr);
}

void drawCircle(double fcx, double fcy, double r, int attr) {
    const int cx = roundPixel(fcx), cy = roundPixel(fcy);
    const double rx = std::isnan(r) ? 0 : std::min(std::abs(r), kFarthest);
    const double ry = rx * kCircleAspect;
    if (rx < 0.5) {
        plot(cx, cy, attr);
        return;
    }
    // Walk the columns for the flat part and the rows for the steep part, so the
    // outline has no gaps whatever its shape.
    const int maxDx = roundPixel(rx);
    for (int dx = 0; dx <= maxDx; ++dx) {
        const double t = std::min(1.0, dx / rx);
        plotQuadrants(cx, cy, dx, roundPixel(ry * std::sqrt(1.0 - t * t)), attr);
    }
    const int maxDy = roundPixel(ry);
    for (int dy = 0; dy <= maxDy; ++dy) {
        const double t = ry > 0 ? std::min(1.0, dy / ry) : 1.0;
        plotQuadrants(cx, cy, roundPixel(rx * std::sqrt(1.0 - t * t)), dy, attr);
    }
}

void captureImage(int x1, int y1, int x2, int y2, Image& image) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    image.width = std::clamp(x2 - x1 + 1, 0, kMaxImagePixels);
    image.height = image.width > 0 ? std::min(y2 - y1 + 1, kMaxImagePixels / image.width) : 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[y * image.width + x] = static_cast<std::uint8_t>(pixelAt(x1 + x, y1 + y));
}

void putImage(int x0, int y0, const Image& image, PutMode mode) {
    // An image whose size was set by hand never reads past its pixels.
    const int width = std::clamp(image.width, 0, kMaxImagePixels);
    const int height = width > 0 ? std::clamp(image.height, 0, kMaxImagePixels / width) : 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = x0 + x, py = y0 + y;
            if (!onScreen(px, py)) continue;
            const auto src = static_cast<std::uint8_t>(image.pixels[y * width + x] & 15);
            std::uint8_t& dst = pixelRef(px, py);
            switch (mode) {
                case PutMode::Pset:
                    dst = src;
                    break;
                case PutMode::Preset:
                    dst = static_cast<std::uint8_t>(15 - src);
                    break;
                case PutMode::And:
                    dst = static_cast<std::uint8_t>(dst & src);
                    break;
                case PutMode::Or:
                    dst = static_cast<std::uint8_t>(dst | src);
                    break;
                case PutMode::Xor:
                    dst = static_cast<std::uint8_t>(dst ^ src);
                    break;
            }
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
