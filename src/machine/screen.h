#pragma once
// Two pages of 640 x 350 attributes and the drawing operations on the drawing page.
#include <array>
#include <cstdint>

#include "machine/font.h"
#include "machine/host.h"

namespace veldrox {

void selectPages(int drawPage, int shownPage);
int drawingPageNumber();
int shownPageNumber();
// Every pixel of the drawing page to attribute 0; the text cursor to row 1, column 1.
void clearPage();
// Copies page 1 onto page 0 (only where they may differ), then waits for the next frame.
void showDrawingPage();
// Hands the host the shown page and where it changed since the host last showed it.
void presentShownPage(Host& host);

void setPixel(int x, int y, int attr);
int pixelAt(int x, int y);
void drawLine(double x1, double y1, double x2, double y2, int attr);
void drawBox(int x1, int y1, int x2, int y2, int attr);
void fillBox(int x1, int y1, int x2, int y2, int attr);
// A glyph with its top left pixel at (x, y): its set bits in attr, the rest in 0.
void drawGlyph(int x, int y, const Glyph& glyph, int attr);
// An ellipse: horizontal radius r, vertical radius r * kCircleAspect.
void drawCircle(double cx, double cy, double r, int attr);
inline constexpr double kCircleAspect = 0.7292;

enum class PutMode { Pset, Preset, And, Or, Xor };

// A captured rectangle of pixels. The caller owns it; it holds up to
// kMaxImagePixels pixels and a larger capture keeps its top rows only.
inline constexpr int kMaxImagePixels = 96 * 64;
struct Image {
    int width = 0;
    int height = 0;
    std::array<std::uint8_t, kMaxImagePixels> pixels{};
    friend bool operator==(const Image&, const Image&) = default;
};
void captureImage(int x1, int y1, int x2, int y2, Image& image);
void putImage(int x, int y, const Image& image, PutMode mode);

// The pages themselves, for the hosts and for inspection in tests.
const Page& page(int number);
const Page& shownPage();
const Page& drawingPage();

}  // namespace veldrox
