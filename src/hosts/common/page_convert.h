#pragma once
// The page as a window shows it: its attributes turned into pixels, scaled to the
// picture's size in the window, with only the boxes that changed done again.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/pixel_box.h"
#include "machine/host.h"

namespace veldrox {

// The pixel value of each attribute in the window's 32-bit format: four 8-bit lanes,
// whatever their order, so that colours can be mixed lane by lane.
using PixelColours = std::array<std::uint32_t, 16>;

// Where the 4:3 picture lies, centred, in an output of the given size; the rest is bars.
struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PictureArea&, const PictureArea&) = default;
};
PictureArea pictureArea(int outputWidth, int outputHeight);

// How many pixels of its own a canvas shown at `shownWidth` x `shownHeight` device
// pixels, `pixelRatio` device pixels to the CSS pixel, needs for a player to see the
// picture as sharp as the device pixels show it. On a dense display (ratio 2 and
// more) a canvas pixel may cover two device pixels each way, no more than a CSS
// pixel: the browser scales the canvas up smoothly, and an edge it blurs into two
// of them is as sharp as a CSS pixel looks. The canvas then has a whole number of
// rows to each screen row, three at least (so every page pixel keeps canvas pixels
// of its own colour alone, whatever the mixing at its edges), and the 4:3 width of
// them; it never has more pixels than it is shown at, and has as many where every
// device pixel counts.
struct CanvasPixels {
    int width = 0, height = 0;
    friend bool operator==(const CanvasPixels&, const CanvasPixels&) = default;
};
CanvasPixels canvasPixels(int shownWidth, int shownHeight, double pixelRatio);

// The screen pixel under a point of the output, held to the picture's edges.
struct ScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};
ScreenPoint screenPointAt(const PictureArea& area, int outputX, int outputY);

// A window's size in points, the unit its pointer is reported in, and in pixels, the
// unit its picture is drawn in. They differ on a high-density display: at scale 2 a
// point is two pixels wide and high.
struct WindowMetrics {
    int pointsWide = 0, pointsHigh = 0;
    int pixelsWide = 0, pixelsHigh = 0;
};

// The same size in points and pixels, as where the display has no scale.
WindowMetrics unscaledWindow(int width, int height);

// The window pixel under the middle of point `point` of a window `points` points and
// `pixels` pixels long.
int pixelUnderPoint(int point, int points, int pixels);

// The screen pixel under a point of the window, held to the picture's edges.
ScreenPoint screenPointAt(const WindowMetrics& window, int x, int y);

// Whether a point of the window lies over the picture rather than over a bar.
bool pointOverPicture(const WindowMetrics& window, int x, int y);

// The screen pixel under the system's pointer when it lies over the window (x and y
// in points from the window's top left corner); nothing when it lies outside.
std::optional<ScreenPoint> pointerOverWindow(const WindowMetrics& window, int x, int y);

// The colours as opaque 0xAARRGGBB pixels.
PixelColours argbColours(const AttributeColours& colours);

// The whole page at its own size, as 0xAARRGGBB pixels; row 0 goes to `argb`, each
// further row pitchPixels pixels after the one before.
void convertPage(const Page& page, const AttributeColours& colours, std::uint32_t* argb,
                 int pitchPixels);

// How one pixel of the picture is made along one axis: from the page pixel `near`,
// mixed with `farWeight` 256ths of the page pixel `far`.
struct Tap {
    int near = 0;
    int far = 0;
    int farWeight = 0;
    friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps that scale `sourceSize` pixels to `outputSize`. Each output pixel takes
// the source pixels under it in proportion to how much of it they cover. So every
// source pixel gets the same share of the output (every page row is equally high, as
// after a whole-number enlargement with nearest-neighbour), and each boundary between
// two source pixels blurs into at most one output pixel (as in the linear step after
// it), whatever the sizes.
std::vector<Tap> areaTaps(int sourceSize, int outputSize);

// The page scaled to a picture of any size, kept up to date box by box.
class PagePicture {
  public:
    // The boxes of picture pixels one update wrote, one for each page box it drew
    // (the changed boxes and the spans of rows that show new colours, joined as
    // ChangedBoxes joins them).
    static constexpr int kMaxWritten = ChangedBoxes::kMaxBoxes;
    struct Written {
        std::array<PixelBox, kMaxWritten> boxes{};
        int count = 0;
        const PixelBox* begin() const { return boxes.data(); }
        const PixelBox* end() const { return boxes.data() + count; }
    };

    // The picture's size in pixels; the next update draws all of it.
    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The next update draws all of the picture: the host missed a page, or lost what
    // it showed.
    void invalidate() { valid_ = false; }

    // Draws into `out` (the picture's top left pixel, rows pitchPixels apart) what
    // `changed` says changed since the last update, and the pixels that show an
    // attribute whose colour changed; all of it after a change of size or
    // invalidate(). Returns the picture boxes it wrote.
    const Written& update(const Page& page, const PixelColours& colours,
                          const ChangedBoxes& changed, std::uint32_t* out, int pitchPixels);

  private:
    void drawPageBox(const Page& page, const PixelColours& colours, const PixelBox& box,
                     std::uint32_t* out, int pitchPixels);
    const std::uint32_t* scaleRowAcross(const Page& page, const PixelColours& colours, int row,
                                        int first, int last);
    void noteWritten(const PixelBox& box);
    void mixColours(const PixelColours& colours);
    void addRecolouredSpans(const Page& page, const PixelColours& colours);
    bool addSpansOf(const Page& page, std::uint8_t attr, const PixelBox& within);
    void noteDrawnWhereUnshown(const ChangedBoxes& drawn);

    int width_ = 0;
    int height_ = 0;
    // Across, each picture pixel takes the colour of the page pixel columnNear_
    // names; the few on a boundary between two page pixels are then mixed with the
    // one after it (columnFar_ names it; otherwise the same).
    struct Mix {
        int at = 0;
        int near = 0;
        // Where its weight's mixes start in mixedColours_.
        int table = 0;
    };
    std::vector<int> columnNear_;
    std::vector<int> columnFar_;
    std::vector<Mix> columnMixes_;
    // The weights the mixes use, and for each, the 16 x 16 mixes of the colours.
    std::vector<std::uint32_t> mixWeights_;
    std::vector<std::uint32_t> mixedColours_;
    std::vector<Tap> rowTaps_;
    // The picture pixels, along one axis, that show any of some page pixels.
    struct PictureRange {
        int first = 0;
        int last = -1;
    };
    // Along each axis, for each page pixel, the first and the last picture pixel that
    // show it: a box's picture pixels in two look-ups a side.
    struct Showing {
        std::vector<int> first;
        std::vector<int> last;
        PictureRange of(int firstPagePixel, int lastPagePixel) const {
            return {first[firstPagePixel], last[lastPagePixel]};
        }
    };
    static Showing showing(const std::vector<int>& near, const std::vector<int>& far,
                           int pagePixels);
    Showing columnsShowing_;
    Showing rowsShowing_;
    // Scaled across to the picture's width, the part of the two page rows a picture
    // row of a box mixes (an even row in the first slot, an odd one in the second),
    // and which rows they are.
    std::vector<std::uint32_t> wideRows_;
    std::array<int, 2> slotRow_{-1, -1};
    PixelColours colours_{};
    bool valid_ = false;
    // The page boxes an update draws.
    ChangedBoxes toDraw_;
    // The attributes (a bit each) that the page did not show when their colour last
    // changed, and for each, the boxes drawn since: the only places it can show now.
    // So a colour that changes every frame while nothing shows it costs no search of
    // the page.
    std::uint16_t unshown_ = 0;
    std::array<ChangedBoxes, 16> drawnSinceUnshown_{};
    Written written_;
};

}  // namespace veldrox
