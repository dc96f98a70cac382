/*
 * Checks the way from a page of 4-bit attributes to the pixels of a window, and the way back from
 * a pointer to a screen pixel. The geometry tests fit a 4:3 picture between bars, choose a canvas
 * size and map window points, with or without display scaling. The colour tests turn attributes
 * into packed pixels. The scaling tests cover the taps that mix neighbouring source pixels, then
 * PagePicture, which remembers its size and colours between updates and reports the boxes it
 * wrote. Expected scaled pixels are worked out from areaTaps, so those tests lean on the AreaTaps
 * ones.
 */
#include "hosts/common/page_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace veldrox {
namespace {

void setPixelOf(Page& page, int x, int y, int attr) {
    page[y * kScreenWidth + x] = static_cast<std::uint8_t>(attr);
}

// A row is 640 pixels and 640 * 5 is a multiple of 16, so the pixel at x, y holds (5x + y) % 16.
// Neighbours differ both across and down, and a read that is off by one column or row shows up as
// a wrong colour.
std::unique_ptr<Page> stripedPage() {
    auto page = std::make_unique<Page>();
    for (int i = 0; i < kPagePixels; ++i)
        (*page)[i] = static_cast<std::uint8_t>((i * 5 + i / 640) % 16);
    return page;
}

// Even at i = 15 each byte of the product stays below 256 (0xE1, 0xA5, 0x69), so nothing carries
// into the next lane or the alpha, and the sixteen colours all differ.
PixelColours distinctPixels() {
    PixelColours pixels{};
    for (int i = 0; i < 16; ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0F0B07);
    return pixels;
}

// The shorter side, measured against 4:3, sets the size and the rest is split evenly. At 1600 x
// 960 the height allows a width of 960 * 4 / 3 = 1280, which leaves 320, or 160 a side.
TEST(PictureArea, KeepsFourToThreeWithBarsOnTheLongSide) {
    EXPECT_EQ(pictureArea(1280, 960), (PictureArea{0, 0, 1280, 960}));
    EXPECT_EQ(pictureArea(1600, 960), (PictureArea{160, 0, 1280, 960}));
    EXPECT_EQ(pictureArea(1280, 1000), (PictureArea{0, 20, 1280, 960}));
}

TEST(CanvasPixels, TakesWholeRowsPerScreenRowWhereACanvasPixelMayCoverTwoDevicePixels) {
    struct Case {
        int shownWidth, shownHeight;
        double pixelRatio;
        CanvasPixels pixels;
    };
    // Take 2048 x 1536 at 1.5: a canvas pixel as large as a CSS pixel needs 1536 / 1.5 = 1024
    // rows, the next multiple of 350 is 1050, and 1050 * 4 / 3 gives a width of 1400.
    const Case cases[] = {
        // Every device pixel counts.
        {1390, 1043, 1.0, {1390, 1043}},
        {4000, 3000, 1.0, {4000, 3000}},
        {1390, 1043, 0.5, {1390, 1043}},
        // A canvas pixel no larger than a CSS pixel: 1637 rows at least, five a row.
        {2728, 2046, 1.25, {2333, 1750}},
        // 2046 device rows want 1023 rows at least: three a screen row.
        {2728, 2046, 2.0, {1400, 1050}},
        {2000, 1500, 2.0, {1400, 1050}},
        {2048, 1536, 1.5, {1400, 1050}},
        // Two device pixels a canvas pixel, not three: 1440 rows at least.
        {3840, 2880, 3.0, {2333, 1750}},
        // Three rows a screen row at least.
        {1560, 1170, 4.0, {1400, 1050}},
        // No more rows than are shown.
        {1280, 960, 2.0, {1280, 960}},
        {400, 300, 2.0, {400, 300}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canvasPixels(c.shownWidth, c.shownHeight, c.pixelRatio), c.pixels)
            << c.shownWidth << " x " << c.shownHeight << " at " << c.pixelRatio;
    }
}

TEST(ScreenPointAt, MapsThePictureOntoTheScreenAndHoldsTheBarsToItsEdges) {
    const PictureArea area = pictureArea(1600, 960);  // bars 160 wide left and right
    struct Case {
        int windowX, windowY;
        ScreenPoint screen;
    };
    // Positions scale by 640 / 1280 across and 350 / 960 down and are rounded down: window x 161
    // is 1 into the picture and still screen column 0, while 162 is column 1. Points on the bars
    // or off the window are clamped, so x = 0 keeps its row, 500 * 350 / 960 = 182.
    const Case cases[] = {
        {160, 0, {0, 0}},        {1439, 959, {639, 349}}, {161, 2, {0, 0}},
        {162, 3, {1, 1}},        {800, 480, {320, 175}},  {0, 500, {0, 182}},
        {1599, 500, {639, 182}}, {-50, -50, {0, 0}},      {5000, 5000, {639, 349}}};
    for (const auto& c : cases) {
        EXPECT_EQ(screenPointAt(area, c.windowX, c.windowY), c.screen)
            << c.windowX << ", " << c.windowY;
    }
}

// The bars still answer with the nearest edge pixel; just the window's own bounds turn the answer
// into nullopt. Those bounds are half open, so x = 1600 and y = 960 are already outside.
TEST(PointerOverWindow, GivesTheScreenPixelUnderAPointerInsideTheWindowOnly) {
    struct Case {
        int x, y;
        std::optional<ScreenPoint> screen;
    };
    // A 1600 x 960 window: the picture between bars 160 wide.
    const Case cases[] = {{800, 480, ScreenPoint{320, 175}},
                          {0, 0, ScreenPoint{0, 0}},
                          {1599, 959, ScreenPoint{639, 349}},
                          {1439, 959, ScreenPoint{639, 349}},
                          {-1, 480, std::nullopt},
                          {800, -1, std::nullopt},
                          {1600, 480, std::nullopt},
                          {800, 960, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(pointerOverWindow(unscaledWindow(1600, 960), c.x, c.y), c.screen)
            << c.x << ", " << c.y;
    }
}

TEST(PixelUnderPoint, TakesThePixelUnderTheMiddleOfThePointAtAnyScale) {
    struct Case {
        int point, points, pixels, pixel;
    };
    // The middle of point p lies at (p + 0.5) * pixels / points, rounded down: point 10 of 1024
    // over 1536 pixels gives 15.75, so 15. Rounding goes towards minus infinity, so a point left
    // of the window stays negative and is not pulled onto pixel 0. With no points to scale by, the
    // value comes back unchanged.
    const Case cases[] = {{0, 1024, 1024, 0},       {1023, 1024, 1024, 1023}, {0, 1024, 2048, 1},
                          {1023, 1024, 2048, 2047}, {10, 1024, 1536, 15},     {11, 1024, 1536, 17},
                          {-1, 1024, 2048, -1},     {-2, 1024, 2048, -3},     {5, 0, 0, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(pixelUnderPoint(c.point, c.points, c.pixels), c.pixel)
            << c.point << " of " << c.points << " points, " << c.pixels << " pixels";
    }
}

TEST(ScreenPointAt, AScaledWindowMapsEachPointThroughThePixelUnderItsMiddle) {
    // 1200 x 768 points shown at scale 2: the picture 2048 x 1536 pixels between bars
    // 176 pixels (88 points) wide.
    const WindowMetrics window{1200, 768, 2400, 1536};
    const PictureArea picture = pictureArea(2400, 1536);
    for (int x = 0; x < 1200; ++x) {
        // At scale 2 the middle of point x falls on pixel 2x + 1, and row 0 likewise on pixel row
        // 1. Point 88 is pixel 177, one past the 176 pixel bar, and so still screen column 0.
        const ScreenPoint expected = screenPointAt(picture, 2 * x + 1, 1);
        ASSERT_EQ(screenPointAt(window, x, 0), expected) << x;
    }
    EXPECT_EQ(screenPointAt(window, 88, 0), (ScreenPoint{0, 0}));
    EXPECT_EQ(screenPointAt(window, 1111, 767), (ScreenPoint{639, 349}));
    EXPECT_EQ(screenPointAt(window, 600, 384), (ScreenPoint{320, 175}));
}

TEST(PointOverPicture, TellsThePictureFromTheBarsInPointsAtAnyScale) {
    struct Case {
        WindowMetrics window;
        int x, y;
        bool over;
    };
    const WindowMetrics unscaled = unscaledWindow(1600, 960);  // bars 160 wide
    const WindowMetrics scaled{1200, 768, 2400, 1536};         // bars 88 points wide
    // Nothing is clamped here, unlike in screenPointAt. In the scaled window point 87 is pixel
    // 175, the last of the left bar, and point 88 is pixel 177, inside the picture; on the right,
    // point 1111 is pixel 2223, the last one inside, as the picture ends before 2224.
    const Case cases[] = {{unscaled, 159, 480, false}, {unscaled, 160, 480, true},
                          {unscaled, 1439, 0, true},   {unscaled, 1440, 959, false},
                          {unscaled, -1, 0, false},    {scaled, 87, 300, false},
                          {scaled, 88, 300, true},     {scaled, 1111, 767, true},
                          {scaled, 1112, 767, false},  {scaled, 600, 768, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(pointOverPicture(c.window, c.x, c.y), c.over) << c.x << ", " << c.y;
    }
}

TEST(ArgbColours, PacksEachAttributeOpaqueAsAlphaRedGreenBlue) {
    // Zeroed attributes are black, yet must still come out with full alpha, which the check of
    // entry 0 covers.
    AttributeColours colours{};
    colours[9] = {0x12, 0x34, 0x56};
    colours[15] = {255, 255, 255};
    const PixelColours argb = argbColours(colours);
    EXPECT_EQ(argb[0], 0xFF000000u);
    EXPECT_EQ(argb[9], 0xFF123456u);
    EXPECT_EQ(argb[15], 0xFFFFFFFFu);
}

TEST(ConvertPage, EveryPixelTakesTheColourOfItsAttributeAndPaddingIsLeftAlone) {
    const auto page = stripedPage();
    AttributeColours colours{};
    // Red alone tells the attributes apart, so a mixed-up index cannot pass unnoticed.
    for (int i = 0; i < 16; ++i) colours[i] = {static_cast<std::uint8_t>(i), 100, 200};
    const PixelColours argb = argbColours(colours);
    // The pitch counts pixels, not bytes. Three spare pixels a row catch both a writer that takes
    // the pitch for the width and one that runs past the end of a row.
    constexpr int kPitch = kScreenWidth + 3;
    constexpr std::uint32_t kUntouched = 0x01020304;
    std::vector<std::uint32_t> out(kPitch * kScreenHeight, kUntouched);

    convertPage(*page, colours, out.data(), kPitch);

    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(out[y * kPitch + x], argb[(*page)[y * kScreenWidth + x]]) << x << "," << y;
        }
        for (int x = kScreenWidth; x < kPitch; ++x) ASSERT_EQ(out[y * kPitch + x], kUntouched);
    }
}

// How much of the picture each source pixel covers, in 256ths of a picture pixel.
std::vector<int> sharesOf(const std::vector<Tap>& taps, int sourceSize) {
    std::vector<int> shares(sourceSize, 0);
    // Each output pixel hands out exactly 256 parts. Where near and far are the same pixel, both
    // additions land on it and it gets the whole 256.
    for (const Tap& tap : taps) {
        shares[tap.near] += 256 - tap.farWeight;
        shares[tap.far] += tap.farWeight;
    }
    return shares;
}

TEST(AreaTaps, AWholeMultipleRepeatsEachPixelWithoutMixing) {
    const std::vector<Tap> taps = areaTaps(640, 1280);
    ASSERT_EQ(taps.size(), 1280u);
    // With a factor of exactly 2 no output pixel straddles an edge, so 0 and 1 both read source
    // pixel 0, 2 and 3 read pixel 1, and the far weight stays 0.
    for (int i = 0; i < 1280; ++i) EXPECT_EQ(taps[i], (Tap{i / 2, i / 2, 0})) << i;
}

TEST(AreaTaps, EverySourcePixelGetsTheSameShareAndOnlyItsEdgesAreMixed) {
    // Window heights and widths of every kind: 4:3 pictures of common windows and
    // full screens; nearest-neighbour alone would give some rows a whole pixel more.
    const int cases[][2] = {{350, 960}, {350, 1080}, {350, 730},  {350, 351}, {350, 2160},
                            {350, 768}, {640, 1440}, {640, 1024}, {640, 2880}};
    for (const auto& [source, output] : cases) {
        const std::vector<Tap> taps = areaTaps(source, output);
        // For 350 rows shown as 960 each row should get 256 * 960 / 350, about 702 parts. Unmixed
        // rows would get 512 or 768; the margin of 2 leaves room just for weights rounded to whole
        // parts.
        const double ideal = 256.0 * output / source;
        const std::vector<int> shares = sharesOf(taps, source);
        for (int s = 0; s < source; ++s) {
            ASSERT_LE(std::abs(shares[s] - ideal), 2) << source << "->" << output << " pixel " << s;
        }
        int mixed = 0;
        for (const Tap& tap : taps) {
            ASSERT_TRUE(tap.far == tap.near || tap.far == tap.near + 1);
            // Weights of 0 and 256 both show a single source pixel, so neither counts as mixed.
            // There are source - 1 inner edges, and at most one output pixel may blend across
            // each, hence the strict bound below.
            mixed += tap.farWeight % 256 != 0 ? 1 : 0;
        }
        EXPECT_LT(mixed, source) << source << "->" << output;
    }
}

ChangedBoxes boxesOf(std::initializer_list<PixelBox> list) {
    ChangedBoxes boxes;
    for (const PixelBox& box : list) boxes.add(box);
    return boxes;
}

// Holds one PagePicture with the buffer it draws into, so that a test can follow several updates
// in a row. Call makePicture first: until then the buffer is empty and the pitch 0. It also
// refills the buffer with kUntouched and leaves two spare pixels a row, so stray writes can be
// seen.
struct PictureFixture : ::testing::Test {
    static constexpr std::uint32_t kUntouched = 0x5A5A5A5A;
    void makePicture(int width, int height) {
        picture->setSize(width, height);
        pitch = width + 2;
        out.assign(static_cast<std::size_t>(pitch) * height, kUntouched);
    }
    std::uint32_t at(int x, int y) const { return out[y * pitch + x]; }
    // Without boxes the caller reports no page change, so whatever is written comes from the
    // picture itself: a first draw, a new size, an invalidate or a changed colour.
    const PagePicture::Written& update(const Page& page, const ChangedBoxes& changed = {}) {
        return picture->update(page, pixels, changed, out.data(), pitch);
    }
    // Returns a copy of the boxes, so a result can be compared without holding on to what the
    // picture returned.
    std::vector<PixelBox> written(const Page& page, const ChangedBoxes& changed = {}) {
        const auto& boxes = update(page, changed);
        return {boxes.begin(), boxes.end()};
    }

    std::unique_ptr<PagePicture> picture = std::make_unique<PagePicture>();
    PixelColours pixels = distinctPixels();
    std::vector<std::uint32_t> out;
    int pitch = 0;
};

TEST_F(PictureFixture, AtTwiceTheSizeEachPagePixelBecomesTwoByTwo) {
    const auto page = stripedPage();
    makePicture(1280, 700);
    EXPECT_EQ(written(*page), (std::vector<PixelBox>{{0, 0, 1279, 699}}));
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(at(x, y), pixels[(*page)[(y / 2) * kScreenWidth + x / 2]]) << x << "," << y;
        }
        ASSERT_EQ(at(1280, y), kUntouched);
    }
}

TEST_F(PictureFixture, OnlyThePicturePixelsOfChangedBoxesAreWrittenAgain) {
    auto page = stripedPage();
    makePicture(1280, 700);
    update(*page);
    EXPECT_TRUE(written(*page).empty());

    // Wiping the buffer while the picture believes it is up to date makes each later write
    // visible.
    std::fill(out.begin(), out.end(), kUntouched);
    setPixelOf(*page, 10, 100, 15);
    setPixelOf(*page, 30, 300, 15);
    // Box edges are inclusive on both sides. At twice the size page columns 30 to 31 become 60 to
    // 63, and row 300 becomes 600 to 601.
    EXPECT_EQ(written(*page, boxesOf({{10, 100, 10, 100}, {30, 300, 31, 300}})),
              (std::vector<PixelBox>{{20, 200, 21, 201}, {60, 600, 63, 601}}));
    EXPECT_EQ(at(20, 200), pixels[15]);
    EXPECT_EQ(at(61, 601), pixels[15]);
    // Page pixel 31 did not change, but it lies in the reported box and so is drawn again in its
    // old colour.
    EXPECT_EQ(at(62, 600), pixels[(*page)[300 * kScreenWidth + 31]]);
    for (const auto& [x, y] : {std::pair{20, 199}, {20, 202}, {19, 200}, {22, 200}, {64, 600}}) {
        EXPECT_EQ(at(x, y), kUntouched) << x << "," << y;
    }
}

TEST_F(PictureFixture, ABoxReachesThePicturePixelsThatMixItWithItsNeighbours) {
    // 640 x 350 to 1000 x 750: a page pixel's picture pixels, and those on its edges
    // that mix it with the pixels beside it, are all written; nothing more.
    const auto page = stripedPage();
    makePicture(1000, 750);
    update(*page);
    const std::vector<Tap> across = areaTaps(640, 1000);
    const std::vector<Tap> down = areaTaps(350, 750);
    // Page column 100 spans 156.25 to 157.8125 of the picture's columns, so its edges fall inside
    // picture columns 156 and 157, which it shares with its neighbours.
    const auto& boxes = update(*page, boxesOf({{100, 10, 100, 10}}));
    ASSERT_EQ(boxes.count, 1);
    const PixelBox box = boxes.boxes[0];
    for (int x = 0; x < 1000; ++x) {
        const bool shows = across[x].near == 100 || across[x].far == 100;
        EXPECT_EQ(x >= box.left && x <= box.right, shows) << x;
    }
    for (int y = 0; y < 750; ++y) {
        const bool shows = down[y].near == 10 || down[y].far == 10;
        EXPECT_EQ(y >= box.top && y <= box.bottom, shows) << y;
    }
}

TEST_F(PictureFixture, ANewSizeOrInvalidateOrAllChangedRedrawEverything) {
    const auto page = stripedPage();
    makePicture(1280, 700);
    update(*page);
    EXPECT_EQ(written(*page, ChangedBoxes::whole()), (std::vector<PixelBox>{{0, 0, 1279, 699}}));
    makePicture(1000, 750);
    EXPECT_EQ(written(*page), (std::vector<PixelBox>{{0, 0, 999, 749}}));
    // A full redraw is owed once per cause: the update before this one settled it, so nothing is
    // left to write.
    EXPECT_TRUE(written(*page).empty());
    picture->invalidate();
    EXPECT_EQ(written(*page), (std::vector<PixelBox>{{0, 0, 999, 749}}));
}

TEST_F(PictureFixture, NewColoursRedrawOnlyWhereTheyShowFromFirstToLastInARow) {
    auto page = std::make_unique<Page>();
    // These pixels need no changed box, as the first update draws the whole page anyway.
    for (int y = 10; y <= 12; ++y) setPixelOf(*page, 100, y, 3);
    setPixelOf(*page, 500, 11, 3);
    setPixelOf(*page, 639, 40, 3);
    makePicture(1280, 700);
    update(*page);
    pixels[7] = 0xFF010203u;  // no pixel shows attribute 7
    EXPECT_TRUE(written(*page).empty());
    pixels[3] = 0xFF123456u;
    // A row is redrawn from its first to its last pixel of the changed colour, with whatever lies
    // between. Row 11 has attribute 3 at columns 100 and 500, which gives 200 to 1001; column 100
    // gives its own box over rows 10 to 12, and the two overlap.
    EXPECT_EQ(written(*page), (std::vector<PixelBox>{
                                  {200, 20, 201, 25}, {200, 22, 1001, 23}, {1278, 80, 1279, 81}}));
    EXPECT_EQ(at(200, 22), 0xFF123456u);
    EXPECT_EQ(at(1279, 81), 0xFF123456u);
    EXPECT_TRUE(written(*page).empty());
}

// The picture keeps track of where attributes show, so this record must follow the changed boxes
// of later updates, and a box elsewhere must not wipe it.
TEST_F(PictureFixture, AColourNothingShowedIsFoundWhereItWasDrawnSince) {
    auto page = std::make_unique<Page>();
    makePicture(1280, 700);
    update(*page);
    pixels[7] = 0xFF010203u;  // no pixel shows attribute 7
    EXPECT_TRUE(written(*page).empty());
    // Frames later, attribute 7 is drawn in one box, and other boxes change after it.
    setPixelOf(*page, 50, 60, 7);
    setPixelOf(*page, 52, 60, 7);
    update(*page, boxesOf({{50, 60, 52, 60}}));
    setPixelOf(*page, 300, 200, 4);
    update(*page, boxesOf({{300, 200, 300, 200}}));
    pixels[7] = 0xFF040506u;
    // The redraw covers page columns 50 to 52, doubled to 100 to 105, including column 51, which
    // has another attribute.
    EXPECT_EQ(written(*page), (std::vector<PixelBox>{{100, 120, 105, 121}}));
    EXPECT_EQ(at(104, 121), 0xFF040506u);
    // Drawn over, it shows nowhere again.
    setPixelOf(*page, 50, 60, 0);
    setPixelOf(*page, 52, 60, 0);
    update(*page, boxesOf({{50, 60, 52, 60}}));
    pixels[7] = 0xFF070809u;
    EXPECT_TRUE(written(*page).empty());
}

TEST_F(PictureFixture, MixedPixelsBlendEachLaneOnItsOwn) {
    // Columns of two colours whose lanes are all 0 or 255 in opposite places: a lane
    // spilling into its neighbour would show at once.
    auto page = std::make_unique<Page>();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) setPixelOf(*page, x, y, x % 2);
    }
    pixels[0] = 0xFF00FF00u;
    pixels[1] = 0x00FF00FFu;
    // The height equals the page's 350 rows, so rows are not mixed and just the column taps shape
    // the result.
    makePicture(1000, 350);
    update(*page);
    const std::vector<Tap> columns = areaTaps(640, 1000);
    int mixedSeen = 0;
    for (int x = 0; x < 1000; ++x) {
        const Tap& tap = columns[x];
        const int nearIsOne = tap.near % 2;
        const int w = tap.farWeight;
        // The shift drops the fraction, so the expected value must round the same way. With w = 64
        // the rising lane is 16320 >> 8 = 63 and the falling one 48960 >> 8 = 191; they need not
        // add up to 255.
        const int rising = (0 * (256 - w) + 255 * w) >> 8;   // a lane going from 0 to 255
        const int falling = (255 * (256 - w) + 0 * w) >> 8;  // and one going from 255 to 0
        const int fromZero = nearIsOne ? falling : rising;   // lanes 0 in colour 0
        const int fromFull = nearIsOne ? rising : falling;   // lanes 255 in colour 0
        // Alpha and green are full in colour 0, red and blue in colour 1. Alpha is blended like
        // the other lanes and not forced opaque.
        const std::uint32_t expected = static_cast<std::uint32_t>(fromFull) << 24 |
                                       static_cast<std::uint32_t>(fromZero) << 16 |
                                       static_cast<std::uint32_t>(fromFull) << 8 |
                                       static_cast<std::uint32_t>(fromZero);
        ASSERT_EQ(at(x, 10), expected) << x;
        mixedSeen += w % 256 != 0 ? 1 : 0;
    }
    // Guards the test itself: if nearly all taps were pure, the comparison above would prove
    // nothing about blending.
    EXPECT_GT(mixedSeen, 100);
}

}  // namespace
}  // namespace veldrox
