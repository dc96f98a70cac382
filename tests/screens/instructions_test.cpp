/*
 * Drives the instruction screens from inside and reads the result back from the shown page as text
 * rows, sprite pixels and live game state. A screen blocks until it is left, so a callback run
 * once a frame looks at the page and feeds in mouse and key events until the screen returns or the
 * window closes. One helper adds a frame limit; a second, built on it, recognises new pages and
 * turns them. State is global and outlives a screen, so tests that run several screens set the
 * program up again before each.
 */
#include "screens/instructions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "balls/level_start.h"
#include "balls/popups.h"
#include "flow/level_setup.h"
#include "machine/clock.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "play/block_table.h"
#include "play/gun_laser.h"
#include "play/items.h"
#include "screens/frame_input.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"
#include "world/ball_state.h"
#include "world/game_state.h"
#include "world/play_state.h"
#include "world/sprites.h"
#include "world/where.h"

namespace veldrox {
namespace {

// Sixty frames make a second (the item test's 90 frames are a second and a half), so a screen gets
// about 50 seconds before run() gives it up.
constexpr int kFrameLimit = 3000;

// A row of a page as text, '?' for a cell that shows no glyph, blanks cut at the end.
std::string rowText(const Page& page, int row, int column = 1) {
    std::string text;
    for (int c = column; c <= kTextColumns; ++c) {
        const int code = glyphOnPage(page, row, c);
        text.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
    // empty string the tests compare against.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string shownRow(int row, int column = 1) {
    return rowText(shownPage(), row, column);
}

// True when the image stands at (x, y) of the shown page, pixel for pixel.
bool imageShownAt(const Image& image, int x, int y) {
    // Page and image are both stored row by row. The whole rectangle is compared, background
    // pixels included, and nothing checks bounds, so the caller must place the image fully on the
    // screen.
    for (int iy = 0; iy < image.height; ++iy)
        for (int ix = 0; ix < image.width; ++ix)
            if (shownPage()[(y + iy) * kScreenWidth + x + ix] !=
                image.pixels[iy * image.width + ix])
                return false;
    return true;
}

// Tests call SetUp() again in the middle of a loop to start each case clean, so everything a
// screen needs beforehand belongs in it and not in a test body.
class Instructions : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        buildSprites();
        clearPage();
        hostMouseMoved(600, 300);
    }

    // Runs `show` with `perFrame` called once a frame; false when it had not
    // returned by itself within the frame limit.
    bool run(const std::function<void()>& show, const std::function<void()>& perFrame) {
        // The callback runs inside show(), so closing the window is the one way out of a screen
        // that ignores its input: the WindowClosed that follows unwinds show() and is turned into
        // false here.
        int frames = 0;
        host.onFrame = [&] {
            if (++frames > kFrameLimit) {
                hostWindowClosed();
                return;
            }
            perFrame();
        };
        bool returned = true;
        try {
            show();
        } catch (const WindowClosed&) {
            returned = false;
        }
        // The callback holds references to locals of this call, so it must be gone before they
        // are.
        host.onFrame = nullptr;
        return returned;
    }

    // Drives a set of pages: a new page is told by its top rows; on each it calls
    // `onPage` (page number from 1, frame on the page from 0), then presses Esc on
    // page `escapeOn`, else clicks after a few frames with the button up.
    bool runPages(const std::function<void()>& show, int escapeOn,
                  const std::function<void(int, int)>& onPage) {
        // A member rather than a local, because tests read it after the run to learn how many
        // pages came up.
        pagesSeen = 0;
        std::string lastTop;
        int frameOnPage = 0;
        return run(show, [&] {
            // Rows 1 to 6 end at pixel row 83. The moving balls (from 100 down) and the cycling
            // multiplier image (from 84 down) lie below, so animation is not mistaken for a new
            // page.
            std::string top;
            for (int row = 1; row <= 6; ++row) top += shownRow(row) + "\n";
            // The joined rows hold at least six newlines and so differ from the empty lastTop,
            // which makes the first frame count as page 1.
            if (top != lastTop) {
                lastTop = top;
                pagesSeen += 1;
                frameOnPage = 0;
            }
            onPage(pagesSeen, frameOnPage);
            // Pages count from 1, so an escapeOn of 0 matches no page and the whole set is clicked
            // through.
            if (pagesSeen == escapeOn && frameOnPage == 8) hostTypeCharacter(27);
            // With 8 frames before the click the cycle is 12 frames long: up for frames 0 to 7,
            // down for 8 to 11. A new page restarts the count and so begins with the button up. On
            // the Esc page the button is left as the page before had it, so only the key can end
            // that page.
            if (pagesSeen != escapeOn)
                hostMouseButtons(frameOnPage % (framesBeforeClick + 4) >= framesBeforeClick ? 1
                                                                                            : 0);
            frameOnPage += 1;
        });
    }

    int pagesSeen = 0;
    // How long each page stays up before it is clicked away. Set it before runPages() to watch
    // something slower than the default 8 frames.
    int framesBeforeClick = 8;
};

// ---- Wrapped text ----

struct WrapCase {
    // The rows list may run past the text or past the height; its empty entries then check that
    // nothing was printed there.
    std::string text;
    int width, height;
    std::vector<std::string> rows;  // from row 4, column 3
};

TEST_F(Instructions, PrintWrappedBreaksBetweenWordsAndDropsWhatDoesNotFit) {
    // In the first case "space" would bring row one from 73 to 79 characters, over 77, so it moves
    // down, and row two then fills 77 exactly. The later cases cover an exact fit (7 of 7), runs
    // of blanks dropped at a row's start, words left over once the height is used up, and a word
    // wider than the row, after which nothing more is printed.
    const std::vector<WrapCase> cases = {
        {"Trap this ball into a small enough space and it will explode, filling the space and "
         "destroying everything in it and awarding 1000 points for every ball it vaporizes",
         77,
         4,
         {"Trap this ball into a small enough space and it will explode, filling the",
          "space and destroying everything in it and awarding 1000 points for every ball",
          "it vaporizes", ""}},
        {"aaaa bbbb", 6, 3, {"aaaa", "bbbb", ""}},
        {"aaaa bb", 7, 2, {"aaaa bb", ""}},
        {"  lead   three", 9, 2, {"lead", "three"}},
        {"aa bb cc dd", 3, 2, {"aa", "bb", ""}},
        {"abcdefgh xy", 5, 3, {"", "", ""}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        clearPage();
        printWrapped(4, 3, c.text, c.width, c.height, 7);
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            EXPECT_EQ(rowText(drawingPage(), 4 + static_cast<int>(k), 3), c.rows[k]) << k;
        // rowText() started at column 3, so the two cells to its left need their own check.
        EXPECT_EQ(charAt(4, 1), ' ');
        EXPECT_EQ(charAt(4, 2), ' ');
        EXPECT_EQ(textColour(), 7);
    }
}

// ---- The menu ----

TEST_F(Instructions, EachMenuItemLeadsToItsPageAndExitReturns) {
    // The rows are those of the menu entries; the click lands on the second letter, as the texts
    // start at column 3.
    const struct {
        int itemRow;
        std::string pageTitle;
    } cases[] = {{3, "HOW TO PLAY"}, {5, "BALL TYPES"}, {7, "ITEM TYPES"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageTitle);
        SetUp();
        std::vector<std::string> titlesSeen;
        int frame = 0;
        const bool returned = run(showInstructions, [&] {
            frame += 1;
            // whereNow names the routine that is running, which tells the menu loop apart from a
            // page it opened.
            const bool onMenu = std::string(whereNow) == "runMenu";
            if (onMenu) {
                EXPECT_EQ(shownRow(1), "INSTRUCTIONS");
                // The same menu comes up twice: before a page was seen the pointer goes to the
                // item under test, afterwards to EXIT on row 11.
                const int row = titlesSeen.empty() ? c.itemRow : 11;
                hostMouseMoved(cellX(4), cellY(row) + 3);
                // Three frames up, three down, so a press is always preceded by a release, which
                // the menu needs before it accepts a click.
                hostMouseButtons(frame % 6 >= 3 ? 1 : 0);
            } else if (shownRow(1) != "INSTRUCTIONS") {
                // A title is added only when it changes, so a page shown for many frames gives one
                // entry, and a wrong page would show up as an extra or different one.
                if (titlesSeen.empty() || titlesSeen.back() != shownRow(1))
                    titlesSeen.push_back(shownRow(1));
                // Letting go keeps the click that opened the page from also ending it; Esc is then
                // repeated every tenth frame until the page is left.
                hostMouseButtons(0);
                if (frame % 10 == 0) hostTypeCharacter(27);
            }
        });
        EXPECT_TRUE(returned);
        EXPECT_EQ(titlesSeen, std::vector<std::string>{c.pageTitle});
    }
}

// ---- How to play ----

TEST_F(Instructions, HowToPlayShowsTheRulesControlsAndHints) {
    std::vector<std::string> shown;
    const bool returned = run(showHowToPlay, [&] {
        // The page is read once, when it has reached its wait for input and so is fully printed.
        // The rows collected serve as the flag that stops a second reading and a second Esc.
        if (std::string(whereNow) != "waitForClick" || !shown.empty()) return;
        for (int row = 1; row <= kTextRows; ++row) shown.push_back(shownRow(row));
        hostTypeCharacter(27);
    });
    ASSERT_TRUE(returned);
    ASSERT_EQ(shown.size(), 25u);
    const std::vector<std::string> expected = {
        "HOW TO PLAY",
        "- Use your gun to fill up 80% or more of the level",
        "- Don't let the balls touch your laser or you'll lose a life",
        "- Collect the items for special abilities",
        "  Items are collected by hitting them with a laser or forming a wall over them",
        "- Collect the multiplier on each level to earn extra points",
        "  The multiplier is collected forming a wall over it",
        "- You'll get an extra life for every 50000 points you score",
        "- With each wall you form you'll get points--the bigger the wall, the higher the",
        "  points",
        "",
        "CONTROLS",
        "- Use the MOUSE to move the gun",
        "- LEFT CLICK to shoot your laser",
        "- Press F2 to toggle sound",
        "- Press Esc to Pause and have the option of ending the game",
        "- See CONTROL SETUP for additional controls",
        "",
        "HINTS",
        "- Try to isloate the balls for extra points",
        "- Finishing the level quickly will also earn extra points",
        "- Position the gun centered between walls to form walls more quickly",
        "- Items and multipliers will disappear quickly--act fast",
        "",
        // The click prompt is printed in black.
        "",
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(Instructions, HowToPlayEndsOnALeftClickOrEsc) {
    // Frames count from 1 here, so the first script holds the button up for frames 1 and 2 and
    // presses it for 3 to 5; the second types Esc on frame 5.
    const std::function<void(int)> inputs[] = {
        [](int frame) { hostMouseButtons(frame % 6 >= 3 ? 1 : 0); },
        [](int frame) {
            if (frame == 5) hostTypeCharacter(27);
        },
    };
    for (const auto& input : inputs) {
        SetUp();
        int frame = 0;
        EXPECT_TRUE(run(showHowToPlay, [&] { input(++frame); }));
        // Returning is not enough: a screen that reacted late would still finish within the
        // 3000-frame limit, so the count is checked as well.
        EXPECT_LT(frame, 20);
    }
}

// ---- Ball types ----

struct BallPageSeen {
    // The texts, ballsAtOpen, fieldIsDemo and levelReset are taken on a page's first frame.
    // gunCentred is rewritten each frame and ends up with the last one, while someBallMoved and
    // ballsStayedInField keep the first change they see.
    std::string title, blank, name, description, prompts;
    int ballsAtOpen = 0;
    bool fieldIsDemo = false;
    bool levelReset = false;
    bool gunCentred = false;
    bool someBallMoved = false;
    bool ballsStayedInField = true;
};

// Edges are inclusive, hence the - 1: a ball 10 wide at x = 508 ends on 517 and is inside, at 509
// it ends on 518 and is not. Slots with a negative kind are skipped.
bool ballsInsideDemoField() {
    for (int i = 0; i < game.ballCount; ++i) {
        if (balls.kind[i] < 0) continue;
        if (balls.x[i] < 1 || balls.x[i] + balls.width[i] - 1 > 517 || balls.y[i] < 100 ||
            balls.y[i] + balls.height[i] - 1 > 329)
            return false;
    }
    return true;
}

TEST_F(Instructions, EveryBallKindMovesLiveOnTheDemoField) {
    std::vector<BallPageSeen> pages;
    std::vector<i16> firstX, firstY;
    // Left over from a lost game: no lives, a wall and a laser of its last level.
    game.lives = -1;
    // This wall, the laser and the negative lives must all be gone when a page opens; levelReset
    // below looks for exactly these three.
    setBlockSlot(kFirstWallSlot, 200, 150, 300, 160, 1);
    laser.laserOn = 1;
    const bool returned = runPages(showBallTypes, 0, [&](int page, int frameOnPage) {
        if (frameOnPage == 0) {
            BallPageSeen seen;
            seen.title = shownRow(1);
            seen.blank = shownRow(2);
            seen.name = shownRow(3);
            seen.description = shownRow(4);
            seen.prompts = shownRow(25);
            seen.ballsAtOpen = game.ballCount;
            // Slot 0 is expected to have its top edge at 99, one pixel above the first row of the
            // field.
            seen.fieldIsDemo = field.fieldLeft == 1 && field.fieldTop == 100 &&
                               field.fieldRight == 517 && field.fieldBottom == 329 &&
                               blocks.used[0] == 1 && blocks.top[0] == 99;
            seen.levelReset =
                blocks.used[kFirstWallSlot] == 0 && laser.laserOn == 0 && game.lives == 8;
            pages.push_back(seen);
            // The places on the first frame are the reference that later frames are compared with
            // to detect movement.
            firstX.assign(balls.x.begin(), balls.x.begin() + game.ballCount);
            firstY.assign(balls.y.begin(), balls.y.begin() + game.ballCount);
        }
        // Taken after the push_back above, which may move the vector's storage; a reference from
        // before it could dangle.
        BallPageSeen& seen = pages[page - 1];
        // The middle of the field, rounded down: (1 + 517) / 2 = 259 and (100 + 329) / 2 = 214.
        // The mouse itself was left at (600, 300).
        seen.gunCentred = pointer.gunX == 259 && pointer.gunY == 214;
        seen.ballsStayedInField = seen.ballsStayedInField && ballsInsideDemoField();
        // The ball count can differ from that of the first frame, so the loop stops at whichever
        // is smaller.
        for (int i = 0; i < std::min<int>(game.ballCount, static_cast<int>(firstX.size())); ++i)
            if (balls.x[i] != firstX[i] || balls.y[i] != firstY[i]) seen.someBallMoved = true;
    });
    ASSERT_TRUE(returned);
    const std::string names[] = {"Normal Ball",      "Deceptive Ball", "Nuke Ball",
                                 "Bloated Ball",     "Swarm Balls",    "Ghost Ball",
                                 "Teleporting Ball", "Bug Ball",       "Homing Ball"};
    // Only row 4 is compared, so a long description appears here cut where its first row wraps.
    const std::string firstRows[] = {
        "Bounces around normally",
        "Randomly changes directions",
        "Trap this ball into a small enough space and it will explode, filling the",
        "If two of these balls collide, the smaller one (or both if they are equal in",
        "The yellow queen is surrounded by the gray drones   Isolate the queen to get",
        "Drifts in and out of visibility",
        "Teleports when it hits stuff",
        "Follows your gun around",
        "Lurks quietly until it lunges for your laser when you shoot",
    };
    ASSERT_EQ(pages.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(names[k]);
        const BallPageSeen& seen = pages[k];
        EXPECT_EQ(seen.title, "BALL TYPES");
        EXPECT_EQ(seen.blank, "");
        EXPECT_EQ(seen.name, names[k]);
        EXPECT_EQ(seen.description, "  " + firstRows[k]);
        // 18 characters, 42 blanks and 20 characters fill the 80 columns, which puts the second
        // prompt flush right from column 61.
        EXPECT_EQ(seen.prompts,
                  "Press Esc to exit." + std::string(42, ' ') + "Click to continue...");
        EXPECT_EQ(seen.ballsAtOpen, k == Swarm ? 100 : 4);
        EXPECT_TRUE(seen.fieldIsDemo);
        EXPECT_TRUE(seen.levelReset);
        EXPECT_TRUE(seen.gunCentred);
        EXPECT_TRUE(seen.someBallMoved);
        EXPECT_TRUE(seen.ballsStayedInField);
    }
}

// ---- Leaving the pages ----

TEST_F(Instructions, EscLeavesTheWholeSetAtOnce) {
    const struct {
        void (*show)();
        int escapeOn;
    } cases[] = {{showBallTypes, 3}, {showItemTypes, 1}};
    for (const auto& c : cases) {
        SetUp();
        // Starts at a value other than Nuke, so a run that never reaches the page fails the check
        // below.
        int kindOnEscape = -2;
        EXPECT_TRUE(runPages(c.show, c.escapeOn, [&](int page, int) {
            if (page == c.escapeOn) kindOnEscape = balls.kind[0];
        }));
        // Stopping at the Esc page's own number shows that the key ended the whole set and did not
        // just turn to the next page.
        EXPECT_EQ(pagesSeen, c.escapeOn);
        if (c.show == showBallTypes) {
            EXPECT_EQ(kindOnEscape, Nuke);
        }
    }
}

TEST_F(Instructions, AButtonHeldAsAPageOpensWaitsForAReleaseAndANewClick) {
    for (void (*show)() : {showBallTypes, showItemTypes}) {
        SetUp();
        int frame = 0;
        std::string firstTop, topWhenReleased;
        run(show, [&] {
            frame += 1;
            // Row 4 tells the pages apart; row 1 carries the same title on each page of a set.
            if (frame == 2) firstTop = shownRow(4);
            // Held from the start for 40 frames, then let go, then pressed again.
            hostMouseButtons(frame <= 40 ? 1 : frame <= 45 ? 0 : 1);
            if (frame == 45) topWhenReleased = shownRow(4);
            // The click from frame 46 on is still held, so the second page stays up until the
            // window closes here. run() then returns false, which this test has no use for.
            if (frame == 60) hostWindowClosed();
        });
        EXPECT_FALSE(firstTop.empty());
        EXPECT_EQ(topWhenReleased, firstTop);
        EXPECT_NE(shownRow(4), firstTop);
    }
}

// ---- Item types ----

TEST_F(Instructions, ItemPagesShowSixKindsThenTheCyclingMultiplier) {
    std::vector<std::vector<std::string>> texts(2);
    bool imagesOnPageOne = true;
    bool pauseImageOnPageTwo = false;
    bool multiplierAlwaysAnImage = true;
    std::vector<int> valuesSeen;
    framesBeforeClick = 90;  // a second and a half: six steps of the multiplier
    const bool returned = runPages(showItemTypes, 0, [&](int page, int frameOnPage) {
        // texts has room for two pages only; an unexpected third is caught by the pagesSeen check
        // after the run.
        if (page > 2) return;
        if (frameOnPage == 0)
            for (int row = 1; row <= kTextRows; ++row) texts[page - 1].push_back(shownRow(row));
        if (page == 1 && frameOnPage == 0) {
            // The names stand four text rows apart, and 4 x 14 pixels gives the step of 56: image
            // tops at 28, 84, 140, 196 and 252.
            const Image* images[] = {&sprites.turboImage, &sprites.magnetImage, &sprites.keyImage,
                                     &sprites.fastImage, &sprites.slowImage};
            for (int k = 0; k < 5; ++k)
                imagesOnPageOne = imagesOnPageOne && imageShownAt(*images[k], 5, 28 + 56 * k);
        }
        if (page == 2) {
            pauseImageOnPageTwo = imageShownAt(sprites.pauseImage, 5, 28);
            // Stays 0 when none of the four images matches, for instance when one is only half
            // drawn, and that clears multiplierAlwaysAnImage for good.
            int value = 0;
            for (int v = 1; v <= 4; ++v)
                if (imageShownAt(sprites.multiplierImages[v], 5, 84)) value = v;
            multiplierAlwaysAnImage = multiplierAlwaysAnImage && value != 0;
            if (valuesSeen.empty() || valuesSeen.back() != value) valuesSeen.push_back(value);
        }
    });
    ASSERT_TRUE(returned);
    EXPECT_EQ(pagesSeen, 2);
    EXPECT_EQ(items.kind[0], NoItem);
    EXPECT_TRUE(imagesOnPageOne);
    EXPECT_TRUE(pauseImageOnPageTwo);
    EXPECT_TRUE(multiplierAlwaysAnImage);
    // Five values in a row cover every step of the cycle, including the one from 4 back to 1.
    ASSERT_GE(valuesSeen.size(), 5u);
    // The successor of v is v % 4 + 1: 2 gives 3, and 4 gives 1.
    for (std::size_t k = 1; k < valuesSeen.size(); ++k)
        EXPECT_EQ(valuesSeen[k], valuesSeen[k - 1] % 4 + 1);

    const std::string prompts =
        "Press Esc to exit." + std::string(42, ' ') + "Click to continue...";
    const struct {
        int page, row;
        std::string text;
    } rows[] = {
        {1, 1, "ITEM TYPES"},
        {1, 4, "Turbo Booster Pack"},
        {1, 5, "  Boosts the speed of your lasers 15x when used"},
        {1, 8, "Magnet Pack"},
        {1, 9, "  Makes balls part to the sides for 7 seconds when used"},
        {1, 12, "Key of Life"},
        {1, 13, "  Gives you 1 to 5 lives"},
        {1, 16, "Fast Motion"},
        {1, 17, "  Speeds balls and items temporarily"},
        {1, 20, "Slow Motion"},
        {1, 21, "  Slows balls and items temporarily"},
        {1, 25, prompts},
        {2, 1, "ITEM TYPES"},
        {2, 4, "Pause"},
        {2, 5, "  Freezes balls and items temporarily"},
        {2, 8, "Bonus Multiplier"},
        {2, 9, "  Multiplies your end-of-round bonus by the number shown"},
        {2, 12, ""},
        {2, 25, prompts},
    };
    for (const auto& r : rows)
        EXPECT_EQ(texts[r.page - 1][r.row - 1], r.text) << r.page << ":" << r.row;
}

// ---- What the demonstration leaves behind ----

// What a level's set-up decides, to compare one set up after the demonstration
// with one set up after a fresh start.
struct LevelSnapshot {
    // One flat list in a fixed order, so two snapshots can be compared as a whole and the index of
    // a difference leads back to the field.
    std::vector<int> values;
    Page page;
};

LevelSnapshot firstLevelAfterNewGame() {
    // Seeding first makes both set-ups draw the same random numbers; without it the balls would
    // differ for reasons that have nothing to do with the demonstration.
    randomize(1234);
    startNewGame();
    newLevelReset();
    setUpLevel();
    LevelSnapshot s;
    s.values = {field.fieldLeft,
                field.fieldTop,
                field.fieldRight,
                field.fieldBottom,
                static_cast<int>(field.filledArea),
                field.filledPercent,
                static_cast<int>(game.lives),
                static_cast<int>(game.level),
                static_cast<int>(game.bonus),
                game.ballCount,
                game.ballTarget,
                game.bonusLevel,
                laser.laserOn,
                laser.laserHit,
                static_cast<int>(magnets.mode),
                static_cast<int>(multiplier.place),
                motion.fastMotion,
                motion.slowMotion,
                motion.ballsPaused};
    for (int slot = 0; slot < kBlockSlots; ++slot)
        for (int v : {blocks.left[slot], blocks.top[slot], blocks.right[slot], blocks.bottom[slot],
                      blocks.used[slot]})
            s.values.push_back(v);
    // A ball's box and place are given when it is released, not here.
    for (int i = 0; i < game.ballTarget; ++i)
        for (int v : {balls.kind[i], balls.colour[i], balls.size[i], balls.dx[i], balls.dy[i]})
            s.values.push_back(v);
    // Every tag is compared, beyond ballTarget too, so one left behind by the Swarm page would be
    // noticed.
    for (SwarmTag tag : balls.swarmTag) s.values.push_back(static_cast<int>(tag));
    s.page = drawingPage();
    return s;
}

TEST_F(Instructions, ALevelSetUpAfterTheDemonstrationIsTheSameAsAfterAFreshStart) {
    const LevelSnapshot fresh = firstLevelAfterNewGame();
    // The second half starts as clean as the first. From the demonstration to the second snapshot
    // nothing may be reset here, or whatever the pages leave behind would be hidden.
    resetProgram(host);
    SetUp();
    ASSERT_TRUE(runPages(showBallTypes, 0, [](int, int) {}));
    ASSERT_EQ(pagesSeen, 9);
    const LevelSnapshot afterDemo = firstLevelAfterNewGame();
    EXPECT_EQ(afterDemo.values, fresh.values);
    EXPECT_TRUE(afterDemo.page == fresh.page);
}

}  // namespace
}  // namespace veldrox
