// The drawing, text, palette, key and clock services of the machine model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <utility>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/palette.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

class MachineModel : public FreshProgram {
  protected:
    int countAttr(int attr) {
        int n = 0;
        for (const auto a : drawingPage()) n += a == attr;
        return n;
    }
};

TEST_F(MachineModel, FillBoxInEitherCornerOrderFillsTheSameRectangle) {
    selectPages(1, 0);
    fillBox(30, 20, 10, 5, 4);
    EXPECT_EQ(countAttr(4), 21 * 16);
    EXPECT_EQ(pixelAt(10, 5), 4);
    EXPECT_EQ(pixelAt(30, 20), 4);
    EXPECT_EQ(pixelAt(31, 20), 0);
    clearPage();
    fillBox(10, 5, 30, 20, 4);
    EXPECT_EQ(countAttr(4), 21 * 16);
}

TEST_F(MachineModel, BoxOutlineInEitherCornerOrderDrawsOnlyTheEdges) {
    for (const bool reversed : {false, true}) {
        clearPage();
        if (reversed) {
            drawBox(20, 15, 10, 5, 3);
        } else {
            drawBox(10, 5, 20, 15, 3);
        }
        EXPECT_EQ(countAttr(3), 2 * 11 + 2 * 9);
        EXPECT_EQ(pixelAt(10, 5), 3);
        EXPECT_EQ(pixelAt(20, 15), 3);
        EXPECT_EQ(pixelAt(10, 10), 3);
        EXPECT_EQ(pixelAt(15, 10), 0);
        EXPECT_EQ(pixelAt(21, 15), 0);
    }
    clearPage();
    drawBox(7, 7, 7, 7, 2);
    EXPECT_EQ(countAttr(2), 1);
}

TEST_F(MachineModel, ClearPageClearsOnlyTheDrawingPageAndHomesTheCursor) {
    selectPages(0, 0);
    fillBox(0, 0, 9, 9, 5);
    selectPages(1, 0);
    fillBox(0, 0, 9, 9, 6);
    locate(7, 30);
    clearPage();
    EXPECT_EQ(countAttr(6), 0);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(page(0)[0], 5);
}

TEST_F(MachineModel, DrawingOffTheScreenIsClippedAndReadsZero) {
    fillBox(-50, -50, 700, 400, 3);
    EXPECT_EQ(countAttr(3), kPagePixels);
    EXPECT_EQ(pixelAt(-1, 0), 0);
    EXPECT_EQ(pixelAt(640, 0), 0);
    drawCircle(639, 349, 100, 5);
    drawLine(-100, -100, 1000, 1000, 6);
}

TEST_F(MachineModel, HugeAndMissingNumbersDrawQuicklyAndStayInBounds) {
    drawLine(-1e12, 5, 1e12, 5, 6);
    EXPECT_EQ(countAttr(6), kScreenWidth);
    drawBox(10, -2000000000, 20, 2000000000, 7);
    EXPECT_EQ(countAttr(7), 2 * kScreenHeight);
    drawCircle(320, 175, 1e12, 8);
    drawCircle(1e12, -1e12, 50, 8);
    drawLine(std::nan(""), 0, 0, 0, 8);
    EXPECT_EQ(countAttr(8), 1);  // the NaN end is taken as 0
    drawCircle(100, 100, std::nan(""), 9);
    EXPECT_EQ(pixelAt(100, 100), 9);
    Image image;
    image.width = 1000;
    image.height = 1000;
    image.pixels.fill(0xFF);
    putImage(0, 100, image, PutMode::Pset);
    EXPECT_EQ(pixelAt(0, 100), 15);
    EXPECT_EQ(pixelAt(0, 100 + kMaxImagePixels / 1000), 0);
}

TEST_F(MachineModel, LineRoundsItsEndsAndIncludesBoth) {
    drawLine(2.4, 3.6, 9.5, 3.6, 7);
    EXPECT_EQ(pixelAt(2, 4), 7);
    EXPECT_EQ(pixelAt(10, 4), 7);  // 9.5 rounds to even
    EXPECT_EQ(countAttr(7), 9);
}

TEST_F(MachineModel, CircleIsSquashedByTheScreensAspect) {
    drawCircle(100, 100, 20, 9);
    EXPECT_EQ(pixelAt(120, 100), 9);
    EXPECT_EQ(pixelAt(80, 100), 9);
    EXPECT_EQ(pixelAt(100, 115), 9);  // 20 * 0.7292 = 14.6
    EXPECT_EQ(pixelAt(100, 85), 9);
    EXPECT_EQ(pixelAt(100, 120), 0);
}

// The points of an ellipse's outline, worked out directly: for each column of the
// flat part the nearest row, for each row of the steep part the nearest column.
std::set<std::pair<int, int>> outlinePoints(int cx, int cy, double rx) {
    const double ry = rx * kCircleAspect;
    std::set<std::pair<int, int>> points;
    const auto mirrored = [&](double dx, double dy) {
        const int x = static_cast<int>(std::nearbyint(dx)),
                  y = static_cast<int>(std::nearbyint(dy));
        for (const int sx : {-1, 1})
            for (const int sy : {-1, 1}) {
                const int px = cx + sx * x, py = cy + sy * y;
                if (px >= 0 && px < kScreenWidth && py >= 0 && py < kScreenHeight)
                    points.insert({px, py});
            }
    };
    for (int dx = 0; dx <= std::nearbyint(rx); ++dx)
        mirrored(dx, ry * std::sqrt(1.0 - std::pow(std::min(1.0, dx / rx), 2)));
    for (int dy = 0; dy <= std::nearbyint(ry); ++dy)
        mirrored(rx * std::sqrt(1.0 - std::pow(std::min(1.0, dy / ry), 2)), dy);
    return points;
}

TEST_F(MachineModel, CircleOutlinesArePlottedPointForPointWhereverTheyLie) {
    // Whole radii a ball has and beyond them, a fractional one, and each in the middle,
    // across a corner and across an edge of the screen.
    for (const double r : {1.0, 2.0, 3.0, 6.0, 12.5, 31.0, 63.0, 64.0, 100.0}) {
        for (const auto& [cx, cy] : {std::pair{320, 175}, std::pair{2, 347}, std::pair{637, 100}}) {
            clearPage();
            drawCircle(cx, cy, r, 9);
            std::set<std::pair<int, int>> drawn;
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x)
                    if (pixelAt(x, y) == 9) drawn.insert({x, y});
            EXPECT_EQ(drawn, outlinePoints(cx, cy, r))
                << "radius " << r << " at " << cx << "," << cy;
        }
    }
}

TEST_F(MachineModel, ImagesPartlyOffTheScreenKeepTheirOnScreenPixelsInPlace) {
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) setPixel(x, y, 1 + x + 4 * y);
    Image image;
    captureImage(-2, -1, 3, 2, image);
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 4);
    // What lies off the screen reads as 0.
    const std::array<int, 24> expected = {0, 0, 0, 0,  0,  0,  //
                                          0, 0, 1, 2,  3,  4,  //
                                          0, 0, 5, 6,  7,  8,  //
                                          0, 0, 9, 10, 11, 12};
    for (int i = 0; i < 24; ++i) EXPECT_EQ(image.pixels[i], expected[i]) << i;
    // Put across the bottom right corner: only its on-screen part is drawn, and nothing
    // wraps onto the next row or the left edge.
    clearPage();
    putImage(636, 347, image, PutMode::Pset);
    EXPECT_EQ(pixelAt(638, 348), 1);
    EXPECT_EQ(pixelAt(639, 349), 6);
    EXPECT_EQ(pixelAt(637, 349), 0);
    int lit = 0;
    for (const auto a : drawingPage()) lit += a != 0;
    EXPECT_EQ(lit, 4);
}

TEST_F(MachineModel, ImagesCombineInEveryMode) {
    struct Case {
        PutMode mode;
        int page, image, result;
    };
    const Case cases[] = {{PutMode::Pset, 5, 9, 9},
                          {PutMode::Preset, 5, 9, 6},
                          {PutMode::And, 12, 10, 8},
                          {PutMode::Or, 12, 3, 15},
                          {PutMode::Xor, 12, 10, 6}};
    for (const auto& c : cases) {
        clearPage();
        fillBox(0, 0, 3, 2, c.image);
        Image image;
        captureImage(3, 2, 0, 0, image);
        ASSERT_EQ(image.width, 4);
        ASSERT_EQ(image.height, 3);
        fillBox(100, 100, 110, 110, c.page);
        putImage(100, 100, image, c.mode);
        EXPECT_EQ(pixelAt(103, 102), c.result);
        EXPECT_EQ(pixelAt(104, 102), c.page);
    }
}

TEST_F(MachineModel, ShowDrawingPageCopiesPageOneAndLetsAFramePass) {
    selectPages(1, 0);
    setPixel(5, 5, 12);
    EXPECT_EQ(page(0)[5 * 640 + 5], 0);
    const auto frames = frameCount();
    showDrawingPage();
    EXPECT_EQ(page(0)[5 * 640 + 5], 12);
    EXPECT_EQ(frameCount(), frames + 1);
    EXPECT_NEAR(host.elapsed(), kFrameSeconds, 1e-9);
}

TEST_F(MachineModel, AFinishedPageIsShownAtOnceAndInputIsTakenInAtTheFramesSlot) {
    struct Case {
        double finishedAt;  // when the page is finished, in the first frame
        double slot;        // when the frame's wait ends
    };
    // A page finished late (after its slot) is shown and read at once; the frames
    // count on from then.
    const Case cases[] = {
        {0, kFrameSeconds}, {0.005, kFrameSeconds}, {0.016, kFrameSeconds}, {0.04, 0.04}};
    for (const auto& c : cases) {
        host = HeadlessHost{43200.0};
        resetProgram(host);
        selectPages(1, 0);
        host.sleepUntil(c.finishedAt);
        setPixel(5, 5, 12);
        double inputAt = -1;
        int pixelShownAtInput = -1;
        host.onFrame = [&] {
            inputAt = host.elapsed();
            pixelShownAtInput = (*host.presentedPage())[5 * 640 + 5];
        };
        showDrawingPage();
        EXPECT_NEAR(host.presentedAt(), c.finishedAt, 1e-9) << c.finishedAt;
        EXPECT_NEAR(inputAt, c.slot, 1e-9) << c.finishedAt;
        EXPECT_EQ(pixelShownAtInput, 12) << c.finishedAt;
        EXPECT_NEAR(host.elapsed(), c.slot, 1e-9) << c.finishedAt;
        // The next frame keeps the rhythm: its slot is one frame after this one.
        host.onFrame = [&] { inputAt = host.elapsed(); };
        showDrawingPage();
        EXPECT_NEAR(host.presentedAt(), c.slot, 1e-9) << c.finishedAt;
        EXPECT_NEAR(inputAt, c.slot + kFrameSeconds, 1e-9) << c.finishedAt;
    }
}

TEST_F(MachineModel, ASleepAfterAFrameIsSpentBeforeItsInputAndNotTwice) {
    struct Case {
        double ahead;    // asked to be spent before the frame's input
        double sleep;    // the sleep after the frame
        double inputAt;  // when the frame takes in input
        double rulesAt;  // when the sleep after it returns
    };
    constexpr double f = kFrameSeconds;
    const Case cases[] = {
        {0, 0.001, f, f + 0.001},
        {0.001, 0.001, f + 0.001, f + 0.001},
        // Only as much as was spent ahead is not slept again.
        {0.001, 0.003, f + 0.001, f + 0.003},
        {0.002, 0.001, f + 0.002, f + 0.002},
    };
    for (const auto& c : cases) {
        host = HeadlessHost{43200.0};
        resetProgram(host);
        selectPages(1, 0);
        double inputAt = -1;
        host.onFrame = [&] { inputAt = host.elapsed(); };
        spendBeforeNextInput(c.ahead);
        showDrawingPage();
        sleepFor(c.sleep);
        EXPECT_NEAR(inputAt, c.inputAt, 1e-9) << c.ahead << " " << c.sleep;
        EXPECT_NEAR(host.elapsed(), c.rulesAt, 1e-9) << c.ahead << " " << c.sleep;
        // The next frame and the sleep after it are as ever.
        showDrawingPage();
        sleepFor(c.sleep);
        EXPECT_NEAR(inputAt, 2 * f, 1e-9) << c.ahead << " " << c.sleep;
        EXPECT_NEAR(host.elapsed(), 2 * f + c.sleep, 1e-9) << c.ahead << " " << c.sleep;
    }
}

TEST_F(MachineModel, NumbersPrintWithTheirBlanks) {
    struct Case {
        double value;
        const char* text;
        const char* string;
    };
    const Case cases[] = {{100, " 100 ", " 100"},
                          {-5, "-5 ", "-5"},
                          {0, " 0 ", " 0"},
                          {1175.5, " 1175.5 ", " 1175.5"},
                          {1000000, " 1000000 ", " 1000000"},
                          {0.5, " .5 ", " .5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text);
        EXPECT_EQ(numberString(c.value), c.string);
    }
}

TEST_F(MachineModel, PrintedTextReadsBackAndMovesTheCursor) {
    locate(3, 10);
    setTextColour(7);
    printText("A\xb3\xc4");
    EXPECT_EQ(cursorColumn(), 13);
    printNumber(-5, true);
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(charAt(3, 10), 'A');
    EXPECT_EQ(charAt(3, 11), 0xb3);
    EXPECT_EQ(charAt(3, 12), 0xc4);
    EXPECT_EQ(charAt(3, 13), '-');
    EXPECT_EQ(charAt(3, 14), '5');
    EXPECT_EQ(charAt(3, 15), ' ');
    setPixel(0, 0, 3);
    EXPECT_EQ(glyphAt(1, 1), -1);
    EXPECT_EQ(charAt(1, 1), ' ');
}

TEST_F(MachineModel, PaletteStartsWithTheStandardMappingAndColours) {
    EXPECT_EQ(attributeRegister(6), 20);
    EXPECT_EQ(attributeRegister(15), 63);
    EXPECT_EQ(dacColour(20), (DacColour{42, 21, 0}));  // brown
    EXPECT_EQ(dacColour(57), (DacColour{21, 21, 63}));
    EXPECT_EQ(attributeColours()[15], (Rgb{255, 255, 255}));
    setDacColour(63, 63, 0, 0);
    EXPECT_EQ(attributeColours()[15], (Rgb{255, 0, 0}));
    mapAttribute(15, 1);
    EXPECT_EQ(attributeColours()[15], (Rgb{0, 0, 170}));
}

TEST_F(MachineModel, KeysComeOutInOrderAndTheBufferHoldsSixteen) {
    hostTypeCharacter('a');
    hostTypeExtended(scan::F2);
    EXPECT_EQ(readKey(), "a");
    EXPECT_EQ(readKey(), kKeyF2);
    EXPECT_EQ(readKey(), "");
    for (int i = 0; i < 20; ++i) hostTypeCharacter(static_cast<std::uint8_t>('A' + i));
    int read = 0;
    while (!readKey().empty()) ++read;
    EXPECT_EQ(read, kKeyBufferSize);
}

TEST_F(MachineModel, ClockAdvancesInTicksAndFallsBackAtMidnight) {
    HeadlessHost lateHost(86399.9);
    resetProgram(lateHost);
    const float before = seconds();
    EXPECT_GT(before, 86399.0f);
    moveClockTo(lateHost, 0.2);
    EXPECT_LT(seconds(), 1.0f);
}

TEST_F(MachineModel, TheClockAndItsTickCounterStepOncePerTick) {
    const double tick = 1 / kTicksPerSecond;
    // 43200 s are 786240 ticks, whose low byte is 64.
    EXPECT_EQ(seconds(), 43200.0f);
    EXPECT_EQ(tickCounterLow(), 64);
    moveClockTo(host, 0.9 * tick);
    EXPECT_EQ(seconds(), 43200.0f);
    EXPECT_EQ(tickCounterLow(), 64);
    moveClockTo(host, 1.1 * tick);
    EXPECT_EQ(seconds(), static_cast<float>(786241 / kTicksPerSecond));
    EXPECT_EQ(tickCounterLow(), 65);
    moveClockTo(host, 192.1 * tick);
    EXPECT_EQ(tickCounterLow(), 0);
}

TEST_F(MachineModel, RandomNumbersRepeatForTheSameSeedAndStayBelowOne) {
    randomize(1234);
    float first[5];
    for (float& f : first) f = randomUnit();
    randomize(1234);
    for (const float f : first) EXPECT_EQ(randomUnit(), f);
    for (int i = 0; i < 10000; ++i) {
        const float f = randomUnit();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST_F(MachineModel, APollingLoopGetsFramesAndNeverHangs) {
    const float start = seconds();
    while (seconds() < start + 1.0f) {
    }
    EXPECT_GE(frameCount(), 55);
    EXPECT_LE(frameCount(), 70);
}

TEST_F(MachineModel, ClosingTheWindowUnwindsTheNextFrame) {
    host.onFrame = [] { hostWindowClosed(); };
    EXPECT_THROW(showDrawingPage(), WindowClosed);
}

// A headless host that counts how often the machine asks for its clock and its queue.
class CountingHost final : public HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    double elapsed() override {
        ++clockReads;
        return HeadlessHost::elapsed();
    }
    int pendingNotes() override {
        ++queueReads;
        return HeadlessHost::pendingNotes();
    }
    int clockReads = 0, queueReads = 0;
};

// However often the rules look in a frame, the host is read once a frame, and the
// clock a rule sees moves on only with the frames.
TEST(FrameReadings, TheHostIsReadOnceAFrameAndTheClockMovesOnWithTheFrames) {
    CountingHost counting(43200.0);
    resetProgram(counting);
    EXPECT_EQ(counting.clockReads, 1);
    EXPECT_EQ(counting.queueReads, 1);
    for (int frame = 1; frame <= 30; ++frame) {
        const float atStart = seconds();
        for (int look = 0; look < 50; ++look) {
            EXPECT_EQ(seconds(), atStart);
            static_cast<void>(tickCounterLow());
            static_cast<void>(queuedNotes());
        }
        // The host's own clock moves on inside the frame; the rules' does not.
        counting.sleepUntil(counting.HeadlessHost::elapsed() + 0.3);
        EXPECT_EQ(seconds(), atStart);
        frameTick();
        EXPECT_EQ(counting.clockReads, 1 + frame);
        EXPECT_EQ(counting.queueReads, 1 + frame);
        EXPECT_EQ(lastElapsedReading(), counting.HeadlessHost::elapsed());
    }
}

// The count of queued notes a rule sees is the frame's count from the host and the
// notes queued in the frame since.
TEST(FrameReadings, TheNotesQueuedInAFrameAddToItsCount) {
    HeadlessHost host(43200.0);
    resetProgram(host);
    playTune("MB L64 CDEFG");
    EXPECT_EQ(queuedNotes(), 5);
    EXPECT_EQ(host.pendingNotes(), 5);
    // The host sounds them as its clock goes; the rules see it at the next frame.
    host.sleepUntil(host.elapsed() + 10);
    EXPECT_EQ(host.pendingNotes(), 0);
    EXPECT_EQ(queuedNotes(), 5);
    frameTick();
    EXPECT_EQ(queuedNotes(), 0);
    tone(440, 1);
    EXPECT_EQ(queuedNotes(), 1);
}

}  // namespace
}  // namespace veldrox
