// Saves of several copies of the game over one stored data file.
#include "hosts/common/data_file_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldrox {
namespace {

// A whole file: the ten score lines, the sound line and the three keys.
std::string file(const std::vector<std::string>& scores, const std::string& sound = " 1 ",
                 const std::string& keys = " WD") {
    std::string text;
    for (const std::string& line : scores) text += line + "\r\n";
    text += sound + "\r\n";
    // Each character of `keys` becomes a line of its own, so the default " WD" ends the file with
    // three lines: a space, W and D.
    for (const char key : keys) text += std::string(1, key) + "\r\n";
    return text;
}

// Scores fall from top to bottom with wide gaps, so a test can put a new score at a known place:
// 200000 goes between Hal and Ivo at place 8, 20000 between Ivo and Jo at place 9.
const std::vector<std::string> kTable = {
    "1000000 100 Ada", "890000 90 Bo",  "780000 80 Cy",  "670000 70 Di",  "560000 60 Ed",
    "450000 50 Flo",   "340000 40 Gus", "230000 30 Hal", "120000 20 Ivo", "10000 10 Jo"};

// The table with `line` put in at `place`, the last entry falling out.
std::vector<std::string> with(std::vector<std::string> table, int place, const std::string& line) {
    table.insert(table.begin() + place, line);
    table.pop_back();
    return table;
}

TEST(DataFileMerge, EveryAddedScoreIsKeptAndTheNewestSettingsWin) {
    const std::string base = file(kTable);
    const auto zed = with(kTable, 9, "20000 1 Zed");
    // Yul goes in at place 8, Ivo moves to 9 and Zed, last until then, drops out. That is why two
    // added scores leave only Yul visible in the merged table.
    const auto both = with(zed, 8, "200000 3 Yul");
    struct Case {
        const char* what;
        // `base`, shared by all the cases, is the file as this copy last knew it. A difference
        // between `mine` and `base` is a change this copy made; where they agree, the stored value
        // wins.
        std::string stored, mine, merged;
    };
    const Case cases[] = {
        {"a stale copy saves over another's high score", file(zed), base, file(zed)},
        {"each copy adds a high score", file(zed), file(with(kTable, 8, "200000 3 Yul")),
         file(both)},
        {"of two equal scores the stored keeps the last place", file(zed),
         file(with(kTable, 9, "20000 2 Kim")), file(zed)},
        {"an added score that no longer belongs in the ten", file(both),
         file(with(kTable, 9, "15000 1 Lu")), file(both)},
        {"a stale copy keeps the stored sound and keys", file(kTable, " 0 ", "QWE"), base,
         file(kTable, " 0 ", "QWE")},
        {"a copy that turned the sound off", file(kTable, " 1 ", "QWE"), file(kTable, " 0 "),
         file(kTable, " 0 ", "QWE")},
        {"a copy that changed a key takes all three of its own", file(kTable, " 0 ", "WDQ"),
         file(kTable, " 1 ", " W1"), file(kTable, " 0 ", " W1")},
        {"nothing stored", "", file(zed), file(zed)},
        {"a damaged stored file", "1000000 100 Ada\r\n", file(zed), file(zed)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergeDataFiles(c.stored, c.mine, base), c.merged) << c.what;
}

// The copy puts a second "6000 1 Jo" in place of Al, while the stored table still has one. Both
// must survive, so entries have to be counted against the base: merely asking whether the stored
// table already holds such a line would lose the new one.
TEST(DataFileMerge, AnEntryEqualToOneInTheTableIsAddedAsASecondOne) {
    auto table = kTable;
    table[8] = "6000 1 Jo";
    table[9] = "5000 1 Al";
    const std::string base = file(table);
    table[9] = "6000 1 Jo";
    EXPECT_EQ(mergeDataFiles(base, file(table), base), file(table));
}

// An empty base means there is nothing to measure this copy's changes against. Its own starting
// table, sound and keys must then not pass for changes, so a whole stored file comes back
// untouched; with nothing stored, the copy's file is taken as it is.
TEST(DataFileMerge, ACopyThatFoundNoFileStoresNothingOverAWholeOne) {
    const std::string stored = file(kTable);
    const std::string otherDefaults = file(with(kTable, 0, "1000000 100 Jo"), " 0 ", "ABC");
    EXPECT_EQ(mergeDataFiles(stored, otherDefaults, ""), stored);
    EXPECT_EQ(mergeDataFiles("", otherDefaults, ""), otherDefaults);
}

}  // namespace
}  // namespace veldrox
