// The boxes the drawing calls mark: a page shown or copied is right outside them.
#include "machine/changed_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

// Copying the boxes into a vector lets one EXPECT_EQ compare their number, order and corners.
// After addAll() the vector is empty, so all() has to be asked separately.
std::vector<PixelBox> boxesIn(const ChangedBoxes& boxes) {
    return {boxes.begin(), boxes.end()};
}

TEST(ChangedBoxes, NeighboursJoinFarApartStayApartAndTheRestIsHeldToThePage) {
    struct Case {
        const char* what;
        std::vector<PixelBox> added;
        std::vector<PixelBox> held;
    };
    // Corners are left, top, right, bottom with both ends included, so {5, 6, 5, 6} is one pixel.
    // Boxes that touch or overlap become their common bounds: tops 50 and 51 with bottoms 65 and
    // 66 give 50 to 66. Clipping to 0..639 and 0..349 turns {-10, 340, 5, 400} into {0, 340, 5,
    // 349}.
    const std::vector<Case> cases = {
        {"a pixel", {{5, 6, 5, 6}}, {{5, 6, 5, 6}}},
        {"a row of pixels", {{5, 6, 5, 6}, {6, 6, 6, 6}, {7, 6, 7, 6}}, {{5, 6, 7, 6}}},
        {"inside one held", {{0, 0, 9, 9}, {3, 3, 4, 4}}, {{0, 0, 9, 9}}},
        {"a ball moved a row", {{100, 50, 115, 65}, {100, 51, 115, 66}}, {{100, 50, 115, 66}}},
        {"far apart",
         {{0, 0, 15, 15}, {300, 200, 315, 215}},
         {{0, 0, 15, 15}, {300, 200, 315, 215}}},
        {"off the page", {{-10, -10, -1, 5}, {640, 0, 700, 10}}, {}},
        {"across its edge", {{-10, 340, 5, 400}}, {{0, 340, 5, 349}}},
        {"corners in any order: nothing", {{9, 9, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        ChangedBoxes boxes;
        for (const PixelBox& box : c.added) boxes.add(box);
        EXPECT_EQ(boxesIn(boxes), c.held) << c.what;
        EXPECT_FALSE(boxes.all()) << c.what;
    }
}

TEST(ChangedBoxes, OneBoxTooManyJoinsTheOneItMakesGrowLeast) {
    ChangedBoxes boxes;
    // Pixels on a diagonal, too far apart to join.
    for (int i = 0; i < ChangedBoxes::kMaxBoxes; ++i) boxes.add({i * 26, i * 14, i * 26, i * 14});
    ASSERT_EQ(boxes.count(), ChangedBoxes::kMaxBoxes);
    // No slot is left, so this pixel joins the box whose bounds swell least. With box 2 at (52,
    // 28) the union is 2 by 273 pixels, 546 in all; with box 3 at (78, 42) it would be 26 by 259,
    // or 6734.
    boxes.add({53, 300, 53, 300});
    ASSERT_EQ(boxes.count(), ChangedBoxes::kMaxBoxes);
    EXPECT_EQ(boxes.begin()[2], (PixelBox{52, 28, 53, 300}));
    EXPECT_EQ(boxes.begin()[3], (PixelBox{78, 42, 78, 42}));
    boxes.addAll();
    EXPECT_TRUE(boxes.all());
    EXPECT_EQ(boxes.count(), 0);
}

// Drawing on either page, then showing page 1: page 0 is a copy of it, and the host
// is told of every pixel of it that changed.
class MarkedDrawing : public FreshProgram {
  protected:
    static bool inside(const ChangedBoxes& boxes, int x, int y) {
        // A whole-page change holds no boxes, so walking them alone would answer false for every
        // pixel.
        if (boxes.all()) return true;
        for (const PixelBox& b : boxes)
            if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return true;
        return false;
    }
    // The pixels of the shown page that changed outside the boxes the host was given.
    int unmarkedChanges(const Page& before) {
        // A page must have been presented before this call, as the pointer is dereferenced
        // unchecked. Pixels lie row by row: on a 640-wide screen index 6409 is x = 9, y = 10.
        // Boxes wider than the change are accepted; only a changed pixel outside them counts.
        const Page& now = *host.presentedPage();
        int count = 0;
        for (int i = 0; i < kPagePixels; ++i) {
            if (now[i] != before[i] &&
                !inside(host.presentedChanges(), i % kScreenWidth, i / kScreenWidth))
                ++count;
        }
        return count;
    }
};

TEST_F(MarkedDrawing, EveryDrawingCallMarksWhatItChanges) {
    struct Case {
        const char* what;
        int page;  // drawn on
        std::function<void()> draw;
    };
    Image image;
    const std::vector<Case> cases = {
        {"pixels", 1, [] { setPixel(3, 4, 9), setPixel(600, 300, 2); }},
        {"a line", 1, [] { drawLine(10, 300, 200, 20, 5); }},
        {"a box", 1, [] { drawBox(50, 60, 70, 80, 6); }},
        {"a filled box", 1, [] { fillBox(400, 100, 300, 50, 7); }},
        {"a circle", 1, [] { drawCircle(320, 175, 100, 4); }},
        {"an image", 1, [&] { putImage(200, 200, image, PutMode::Xor); }},
        {"text", 1, [] { locate(10, 20), printText("HELLO"); }},
        {"a cleared page", 1, [] { clearPage(); }},
        {"on the shown page", 0, [] { fillBox(0, 0, 639, 349, 3), setPixel(9, 9, 1); }},
    };
    for (const Case& c : cases) {
        resetProgram(host);
        selectPages(1, 0);
        fillBox(100, 100, 500, 300, 12);
        // The captured square starts 10 pixels outside the filled box, so it holds both 0 and 12.
        // Put with Xor inside that box, its 12s turn the page to 0 and its zeros leave it alone.
        captureImage(90, 90, 150, 150, image);
        // Levels page 0 with page 1 and hands over the marks made so far, so the next changes
        // presented come from c.draw() alone.
        showDrawingPage();
        const auto before = std::make_unique<Page>(page(0));
        selectPages(c.page, 0);
        c.draw();
        if (c.page == 0) {
            frameTick();
            EXPECT_EQ(unmarkedChanges(*before), 0) << c.what;
            EXPECT_NE(page(0), *before) << c.what;
            *before = page(0);
            // Page 1 lacks what was just drawn on page 0, so showing it has to take that drawing
            // away again. The copy is right only if marks made on page 0 are copied over too.
            selectPages(1, 0);
        }
        showDrawingPage();
        EXPECT_EQ(page(0), page(1)) << c.what;
        // Without a real change the count of unmarked pixels would be 0 whatever the boxes were.
        EXPECT_NE(page(0), *before) << c.what;
        EXPECT_EQ(unmarkedChanges(*before), 0) << c.what;
    }
}

TEST_F(MarkedDrawing, DrawingWhatIsThereAlreadyChangesNothing) {
    selectPages(1, 0);
    const auto drawAll = [] {
        fillBox(10, 10, 100, 100, 4);
        drawBox(200, 10, 300, 100, 5);
        drawLine(0, 349, 639, 0, 6);
        drawCircle(320, 175, 50, 7);
        locate(20, 10);
        printText("SCORE 1000");
    };
    drawAll();
    showDrawingPage();
    EXPECT_FALSE(host.presentedChanges().empty());
    // Page 1 already holds this result, so marks have to follow pixels that end up different, not
    // calls made.
    drawAll();
    showDrawingPage();
    EXPECT_TRUE(host.presentedChanges().empty());
    EXPECT_EQ(page(0), page(1));
}

TEST_F(MarkedDrawing, TheFirstPageAfterAResetOrOfTheOtherPageIsShownWhole) {
    showDrawingPage();
    EXPECT_TRUE(host.presentedChanges().all());
    showDrawingPage();
    EXPECT_TRUE(host.presentedChanges().empty());
    // Both pages hold the same pixels here; the switch of shown page alone makes the change whole.
    selectPages(1, 1);
    frameTick();
    EXPECT_TRUE(host.presentedChanges().all());
}

}  // namespace
}  // namespace veldrox
