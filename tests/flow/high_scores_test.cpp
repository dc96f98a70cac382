/*
 * Exercises the high score table, the entry of a new score and the text field in which the name is
 * typed. The fixture fills the table with ten known entries, and its script feeds keys through the
 * host's frame hook while the tested call is still running. Typing, watching the screen and
 * closing the window therefore all happen inside that hook, and the checks on the table, the
 * logged notes, the screen cells and the data file follow once the call is over.
 */
#include "flow/high_scores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "support/fresh_program.h"
#include "support/scratch_directory.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/game_state.h"

namespace veldrox {
namespace {

namespace fs = std::filesystem;

// The refusal tune's one note: G in octave 1.
constexpr double kRefusalHz = 196;

// A key as the host hands it over: a character code, or a scan code of a key without one.
struct Key {
    bool extended = false;
    std::uint8_t code = 0;
};
Key ch(char c) {
    // The cast keeps codes above 127 positive where char is signed: '\x80' becomes 128.
    return {false, static_cast<std::uint8_t>(c)};
}
Key ext(std::uint8_t scanCode) {
    return {true, scanCode};
}
std::vector<Key> typed(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back(ch(c));
    return keys;
}
// The left list is taken by value, so a chain of sums extends its own copy and leaves the operands
// as they were.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Key kEnter = ch('\r');
const Key kBackspace = ch('\b');
const Key kEsc = ch('\x1b');
const Key kLeft = ext(scan::Left), kRight = ext(scan::Right), kHome = ext(scan::Home),
          kEnd = ext(scan::End), kDelete = ext(scan::Delete);

// Runs in a fresh directory of its own, where the data file is written.
class HighScoresTest : public FreshProgram {
  protected:
    void SetUp() override {
        FreshProgram::SetUp();
        scratch_.emplace("veldrox-scores");
        // Scores fall in equal steps from 1000000 to 10000 and levels from 100 to 10; entry 5, for
        // example, is 450000, level 50, P5. The expected places and columns below depend on these
        // numbers.
        for (int i = 0; i < 10; ++i)
            highScores[i] = {1000000.0 - 110000 * i, 100.0 - 10 * i, "P" + std::to_string(i)};
    }
    void TearDown() override { scratch_.reset(); }

    // Types the keys one a frame; a script that never finishes the entry closes
    // the window instead of running forever.
    void script(std::vector<Key> keys, int closeAfterFrames = 300) {
        keys_ = std::move(keys);
        // Starting again at the first key lets a test call this once per case in a loop.
        next_ = 0;
        framesLeft_ = closeAfterFrames;
        host.onFrame = [this] {
            // The test's own hook runs before this frame's key goes in, so it sees the screen as
            // the earlier keys left it.
            if (onEachFrame) onEachFrame();
            if (next_ < keys_.size()) {
                const Key key = keys_[next_++];
                key.extended ? hostTypeExtended(key.code) : hostTypeCharacter(key.code);
            } else if (--framesLeft_ <= 0) {
                // The countdown begins after the last key, so a long script is not cut short.
                hostWindowClosed();
            }
        };
    }
    int refusals() {
        int count = 0;
        // A note within 1 Hz of the tune's frequency counts as a refusal. Callers rely on taken
        // notes being gone from the log: a first call discards what earlier cases left behind.
        host.takeNotes([&](const LoggedNote& n) { count += std::abs(n.note.hz - kRefusalHz) < 1; });
        return count;
    }
    static std::string textAt(int row, int column, int length) {
        std::string text;
        for (int c = column; c < column + length; ++c)
            text.push_back(static_cast<char>(charAt(row, c)));
        return text;
    }
    static std::vector<std::string> fileLines() {
        // Binary mode leaves the CR LF endings as they were written; the CR is cut off below so
        // that lines compare as plain text.
        std::ifstream file(kDataFileName, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    std::function<void()> onEachFrame;
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    int framesLeft_ = 0;
    std::optional<ScratchDirectory> scratch_;
};

struct CentredCase {
    std::string text;
    int column;
    int start;
};

TEST_F(HighScoresTest, PrintCentredStartsHalfTheLengthLeftOfTheColumn) {
    // The expected start is column + 1 - length / 2, rounded half to even and held at column 1 or
    // above. Twenty characters around 40 start at 41 - 10 = 31; forty around 10 would start at -9
    // and are moved to 1.
    const std::vector<CentredCase> cases = {
        {"SCORE   LEVEL   NAME", 40, 31},
        {"H I G H    S C O R E S", 40, 30},
        {"- PAUSED -", 33, 29},
        {"ab", 10, 10},
        {"abc", 10, 10},   // 9.5 rounds to the even 10
        {"abcde", 10, 8},  // 8.5 rounds to the even 8
        {std::string(40, 'w'), 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clearPage();
        // Column 70 is far from the expected starts, so a print that went on from the cursor would
        // be noticed.
        locate(5, 70);
        printCentred(c.text, c.column);
        EXPECT_EQ(charAt(5, c.start - 1), ' ');
        EXPECT_EQ(textAt(5, c.start, static_cast<int>(c.text.size())), c.text);
        EXPECT_EQ(cursorRow(), 6);
        EXPECT_EQ(cursorColumn(), 1);
    }
}

TEST_F(HighScoresTest, PrintCentredEndsNoLineFromRow24On) {
    // Row 23 is the last one from which the print moves to the next line; from 24 and 25 the
    // cursor stays in its row.
    for (const int row : {23, 24, 25}) {
        locate(row, 1);
        printCentred("END", 40);
        EXPECT_EQ(cursorRow(), row == 23 ? 24 : row) << row;
    }
}

// The colour of the first lit pixel of a text cell, 0 when none is lit.
int cellColour(int row, int column) {
    // Cells count from 1 and pixels from 0, hence the - 1. The scan goes through the cell row by
    // row from its top left corner.
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            if (const int a = pixelAt((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y))
                return a;
    return 0;
}

TEST_F(HighScoresTest, TableColumnsFollowTheCentre) {
    // The longest name the field accepts, put in the last entry to show that the table prints it
    // whole: columns 47 to 78 around centre 40.
    highScores[9].name = std::string(32, 'Z');
    for (const int centre : {40, 15}) {
        SCOPED_TRACE(centre);
        // The expected columns are written for centre 40 and moved as a block; centre 15 shifts
        // them 25 to the left.
        const int shift = centre - 40;
        clearPage();
        drawHighScoreTable(9, centre, 3, "H I G H    S C O R E S");
        EXPECT_EQ(textAt(9, 30 + shift, 22), "H I G H    S C O R E S");
        EXPECT_EQ(textAt(11, 31 + shift, 20), "SCORE   LEVEL   NAME");
        // Place numbers end at 28 with their point after; the digits of scores
        // begin at 31, of levels at 41, names at 47.
        EXPECT_EQ(textAt(12, 28 + shift, 2), "1.");
        EXPECT_EQ(textAt(12, 30 + shift, 9), " 1000000 ");
        EXPECT_EQ(textAt(12, 40 + shift, 5), " 100 ");
        EXPECT_EQ(textAt(12, 47 + shift, 3), "P0 ");
        // The two-digit place starts one column earlier than "1." does, which keeps the last
        // digits and the points aligned.
        EXPECT_EQ(textAt(21, 27 + shift, 3), "10.");
        EXPECT_EQ(textAt(21, 30 + shift, 7), " 10000 ");
        EXPECT_EQ(textAt(21, 40 + shift, 4), " 10 ");
        EXPECT_EQ(textAt(21, 47 + shift, 32), std::string(32, 'Z'));
        // Entry i stands in row 12 + i, so the highlighted index 3 is row 15, and row 14 has to
        // keep the plain colour 7.
        EXPECT_EQ(cellColour(15, 47 + shift), 9) << "the highlighted entry";
        EXPECT_EQ(cellColour(14, 47 + shift), 7);
        EXPECT_EQ(cellColour(12, 28 + shift), 7);
    }
}

struct InsertCase {
    double score;
    int place;  // -1: not entered
};

TEST_F(HighScoresTest, ANewScoreTakesThePlaceOfTheFirstLowerEntry) {
    const HighScoreTable before = highScores;
    // Only a strictly lower entry gives way. 10000 equals the last score and is not entered,
    // 1000000 equals the first and goes below it, and 500000 lies between 560000 and 450000 and
    // takes place 5.
    const std::vector<InsertCase> cases = {{10000, -1},  {9999, -1},   {10001, 9},
                                           {1000000, 1}, {1000001, 0}, {500000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        highScores = before;
        // Without this, a file saved by an earlier case would spoil the check that nothing was
        // saved.
        fs::remove(kDataFileName);
        game.score = c.score;
        game.level = 7;
        int nameRow = 0;
        // Notes the row in which the typed Q turns up under the name column, while page 0 is still
        // the drawing page. This has to be caught during the entry, since the drawing page is 1
        // again afterwards.
        onEachFrame = [&] {
            if (nameRow == 0 && drawingPageNumber() == 0 && charAt(12 + c.place, 47) == 'Q')
                nameRow = 12 + c.place;
        };
        script(typed("Q") + std::vector<Key>{kEnter});
        highScoreEntry();
        if (c.place < 0) {
            for (int i = 0; i < 10; ++i) EXPECT_EQ(highScores[i].name, before[i].name);
            EXPECT_FALSE(fs::exists(kDataFileName)) << "nothing to save";
            continue;
        }
        for (int i = 0; i < 10; ++i) {
            // Entries above the place stay, those below move down by one and the old last one
            // drops out. With place 5, index 6 must hold the former P5.
            const auto& expected = i < c.place    ? before[i]
                                   : i == c.place ? HighScoreEntry{c.score, 7, "Q"}
                                                  : before[i - 1];
            EXPECT_EQ(highScores[i].score, expected.score) << i;
            EXPECT_EQ(highScores[i].name, expected.name) << i;
        }
        EXPECT_EQ(nameRow, 12 + c.place) << "the name is typed where the table shows it";
        // The file lists the entries from its first line on, so the place is also the line index.
        // substr(1) drops the blank that numberString puts before a positive number: "500000 7 Q".
        EXPECT_EQ(fileLines().at(c.place), numberString(c.score).substr(1) + " 7 Q");
        EXPECT_EQ(drawingPageNumber(), 1);
        EXPECT_EQ(shownPageNumber(), 0);
    }
}

struct EditCase {
    const char* what;
    std::vector<Key> keys;
    std::string text;
    int refusals;
};

TEST_F(HighScoresTest, TextFieldEditsAndRefuses) {
    const std::string full(32, 'a');
    // Each case ends with Enter, and the refusal count separates keys that are refused with the
    // tune from keys that are silently ignored, such as Tab or F2. Enter on an empty field is
    // ignored too, which is why that case goes on to type z.
    const std::vector<EditCase> cases = {
        {"plain", typed("Ann Lee") + std::vector<Key>{kEnter}, "Ann Lee", 0},
        {"33rd character refused", typed(full + "b") + std::vector<Key>{kEnter}, full, 1},
        {"Backspace at the start", std::vector<Key>{kBackspace} + typed("x") + std::vector{kEnter},
         "x", 1},
        {"Left at the start", std::vector<Key>{kLeft} + typed("x") + std::vector{kEnter}, "x", 1},
        {"Delete and Right at the end", typed("ab") + std::vector<Key>{kDelete, kRight, kEnter},
         "ab", 2},
        {"Backspace in the middle", typed("abc") + std::vector<Key>{kLeft, kBackspace, kEnter},
         "ac", 0},
        {"Delete under the cursor", typed("abc") + std::vector<Key>{kHome, kDelete, kEnter}, "bc",
         0},
        {"insert in the middle",
         typed("ac") + std::vector<Key>{kLeft} + typed("b") + std::vector<Key>{kEnter}, "abc", 0},
        {"Home and End",
         typed("bc") + std::vector<Key>{kHome} + typed("a") + std::vector<Key>{kEnd} + typed("d") +
             std::vector<Key>{kEnter},
         "abcd", 0},
        {"Esc types its glyph", std::vector<Key>{kEsc} + typed("a") + std::vector{kEnter},
         "\x1b"
         "a",
         0},
        {"Enter on nothing", std::vector<Key>{kEnter, kEnter} + typed("z") + std::vector{kEnter},
         "z", 0},
        {"codes above 127 and low glyphs", typed("\x80\xFE\x03\x7F") + std::vector{kEnter},
         "\x80\xFE\x03\x7F", 0},
        {"keys that are no text",
         typed("\t\xFF\x1a\x01") + std::vector{ext(scan::F2)} + typed("k") + std::vector{kEnter},
         "k", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Throws away notes logged so far, so the count after the edit belongs to this case.
        refusals();
        script(c.keys);
        EXPECT_EQ(editTextField(5, 10, 32, 33, 9), c.text);
        EXPECT_EQ(refusals(), c.refusals);
        // The blank after the text shows that no cursor is left on the screen once the field is
        // finished.
        EXPECT_EQ(textAt(5, 10, static_cast<int>(c.text.size()) + 1), c.text + " ");
        EXPECT_EQ(cellColour(5, 10), 9);
    }
}

TEST_F(HighScoresTest, CursorBlinksFiveTimesASecond) {
    int changes = 0;
    int frames = 0;
    int shown = -1;
    onEachFrame = [&] {
        // The cursor waits after the typed "ab", in column 12.
        if (next_ < 2) return;
        const int now = charAt(5, 12);
        // A failed assertion here leaves only the lambda, before the frame is counted; the script
        // then ends the test by closing the window.
        ASSERT_TRUE(now == '_' || now == ' ') << now;
        // The first reading has nothing to be compared with, so shown starts at -1 and that
        // reading is no change.
        changes += shown >= 0 && now != shown;
        shown = now;
        if (++frames == 60) hostTypeCharacter('\r');
    };
    script(typed("ab"));
    EXPECT_EQ(editTextField(5, 10, 32, 33, 9), "ab");
    // A phase lasts two clock ticks, 0.11 s: nine changes in a second.
    EXPECT_GE(changes, 8);
    // One more or less than nine is allowed, because the sixty frames may begin anywhere within a
    // phase.
    EXPECT_LE(changes, 10);
}

TEST_F(HighScoresTest, ClosingTheWindowKeepsTheEntryWithTheNameSoFar) {
    for (const std::string name : {"AB", ""}) {
        SCOPED_TRACE(name);
        // The second round must not inherit the table, pages or score of the first.
        resetProgram(host);
        // All ten scores lie below 500, so the new entry takes place 0 and P0 moves to place 1.
        for (int i = 0; i < 10; ++i) highScores[i] = {100.0 - i, 1, "P" + std::to_string(i)};
        game.score = 500;
        game.level = 3;
        script(typed(name), 20);
        // The exception must reach the caller, yet the entry has to be in the table and in the
        // file by then.
        EXPECT_THROW(highScoreEntry(), WindowClosed);
        // An entry without a typed name is kept as "?".
        const std::string kept = name.empty() ? "?" : name;
        EXPECT_EQ(highScores[0].name, kept);
        EXPECT_EQ(highScores[1].name, "P0");
        EXPECT_EQ(fileLines().at(0), "500 3 " + kept);
        EXPECT_EQ(drawingPageNumber(), 1);
    }
}

}  // namespace
}  // namespace veldrox
