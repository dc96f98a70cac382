/*
 * Shows the credits page on the headless host and reads the result back from the pixels of the
 * shown page, row by row. runCredits gives one input on the fifth frame and reports whether the
 * page ended by itself or had to be closed. The layout test looks at what is left on the screen
 * after the page has returned, so it first asserts that Esc ended it.
 */
#include "screens/credits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "screens/text_cells.h"
#include "support/fresh_program.h"

namespace veldrox {
namespace {

// A cell whose glyph is not recognised becomes '?', so it cannot pass for a blank. For a blank row
// find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an empty string.
std::string shownRow(int row) {
    std::string text;
    for (int c = 1; c <= kTextColumns; ++c) {
        const int code = glyphOnPage(shownPage(), row, c);
        text.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class Credits : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        selectPages(1, 0);
        hostMouseMoved(600, 300);
    }

    // Shows the credits with `input` given on the fifth frame; true when the
    // page returned by itself within 60 frames.
    bool runCredits(const std::function<void()>& input) {
        int frames = 0;
        host.onFrame = [&] {
            ++frames;
            if (frames == 5) input();
            // Closing the window makes the page throw WindowClosed, the way out when the input did
            // not end it.
            if (frames > 60) hostWindowClosed();
        };
        bool returned = true;
        try {
            showCredits();
        } catch (const WindowClosed&) {
            returned = false;
        }
        // The callback refers to the local frame count and to input, so it must not stay behind
        // after this call.
        host.onFrame = nullptr;
        return returned;
    }
};

TEST_F(Credits, HeadingsAtColumnOneAndNamesIndentedUnderThem) {
    ASSERT_TRUE(runCredits([] { hostTypeCharacter(27); }));
    const std::string fixed[] = {"VELDROX", "MADE IN THE USA", "YEAR 2004"};
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(shownRow(row), fixed[row - 1]);
    const struct {
        int row;
        std::string heading;
        int names;
    } groups[] = {{5, "Programming/Graphics/Sound", 1},
                  {8, "Design Consultants", 3},
                  {13, "Original Concept", 1},
                  {16, "Special Thanks", 1}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.heading);
        EXPECT_EQ(shownRow(g.row - 1), "");
        EXPECT_EQ(shownRow(g.row), g.heading);
        for (int n = 1; n <= g.names; ++n) {
            const std::string name = shownRow(g.row + n);
            // Guards the index below. Names are checked by form alone: two blanks, then a
            // character that is not one.
            ASSERT_GT(name.size(), 3u);
            EXPECT_EQ(name.substr(0, 2), "  ");
            EXPECT_NE(name[2], ' ');
        }
        EXPECT_EQ(shownRow(g.row + g.names + 1), "");
    }
    // Nothing below row 18 can be seen: the prompt is printed in black.
    for (int row = 19; row <= kTextRows; ++row) EXPECT_EQ(shownRow(row), "") << row;
    // Colour 7 must appear and nothing but 0 beside it, so text in another colour would be found
    // even where no glyph is read.
    int lit = 0, other = 0;
    for (std::uint8_t pixel : shownPage()) {
        lit += pixel == 7;
        other += pixel != 0 && pixel != 7;
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(Credits, EscOrALeftClickEndsThePageOtherInputDoesNot) {
    const struct {
        const char* what;
        std::function<void()> input;
        bool ends;
    } cases[] = {
        {"Esc", [] { hostTypeCharacter(27); }, true},
        {"left click", [] { hostMouseButtons(1); }, true},
        {"right click", [] { hostMouseButtons(2); }, false},
        {"Enter", [] { hostTypeCharacter(13); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProgram(host);
        selectPages(1, 0);
        EXPECT_EQ(runCredits(c.input), c.ends);
    }
}

}  // namespace
}  // namespace veldrox
