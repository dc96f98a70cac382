/*
 * Checks how the ten scores, the sound setting and the three control keys are written to the data
 * file and read back, from the exact format to damaged, huge, linked and unwritable files. The
 * fixture makes a scratch directory the current one, since the data file's default name is
 * relative. Loads fill the globals `highScores`, `controlKeys` and `game.soundOn`, and saves write
 * them out, so a test sets them, saves or loads, and looks at the bytes or the globals. They must
 * be reset between a save and a load, or old values could pass for loaded ones. Start-ups that
 * might block run in a child process with a time limit.
 */
#include "world/data_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "sim/simulator.h"
#include "support/child_process.h"
#include "support/fresh_program.h"
#include "support/scratch_directory.h"
#include "world/world.h"

namespace veldrox {
namespace {

namespace fs = std::filesystem;

// Part of the message on stderr, looked up as it stands; the tests that count it rely on the
// program using these very words.
const std::string kNotKeptMessage = "scores and settings will not be kept";

// Each test runs in a fresh empty directory of its own, where the data file lives.
class DataFileTest : public FreshProgram {
  protected:
    // The table, the keys and what the data file knows of its own use, as at program start.
    static void freshDataFile() {
        // `game.soundOn` is not reset here, so a test that looks at it sets it first.
        highScores = HighScoreTable{};
        controlKeys = kDefaultControlKeys;
        world.dataFile = DataFileState{};
    }
    void SetUp() override {
        FreshProgram::SetUp();
        // A ScratchDirectory cannot be copied, so the optional builds it in place. Its constructor
        // also changes the current directory, which is why the tests can use bare file names.
        scratch_.emplace("veldrox-data");
        directory_ = scratch_->path();
    }
    // Emptying the optional runs the destructor, which brings back the previous current directory
    // and removes this one.
    void TearDown() override { scratch_.reset(); }

    // Binary mode keeps CR LF and control bytes as they are. A missing file reads as an empty
    // string.
    static std::string fileBytes(const std::string& name = kDataFileName) {
        std::ifstream file(name, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    static void writeFile(const std::string& bytes, const std::string& name = kDataFileName) {
        // The stream lives only for this statement, so the bytes are on file and the file is
        // closed when the function returns.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // The lines of the data file, split at CR LF; a line end of any other kind fails.
    static std::vector<std::string> fileLines() {
        const std::string bytes = fileBytes();
        std::vector<std::string> lines;
        // `start` stays just past the last CR LF found, so it equals the file's size only if
        // nothing follows. For "A\r\nB" it ends at 3 of 4 bytes and the check below fails.
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(start, bytes.size()) << "the file does not end with CR LF";
        for (const auto& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);
        return lines;
    }

    std::optional<ScratchDirectory> scratch_;
    fs::path directory_;
};

TEST_F(DataFileTest, DefaultFileHasFourteenLinesInTheExactFormat) {
    writeDefaultDataFile();
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 14u);
    // Each row falls by 110000 points and 10 levels: 1000000 - 9 * 110000 leaves the last row's
    // 10000, and 100 - 90 its level 10.
    const char* prefixes[] = {"1000000 100 ", "890000 90 ", "780000 80 ", "670000 70 ",
                              "560000 60 ",   "450000 50 ", "340000 40 ", "230000 30 ",
                              "120000 20 ",   "10000 10 "};
    std::set<std::string> names;
    for (int i = 0; i < 10; ++i) {
        // An ASSERT, because the name is cut out right after the prefix and would mean nothing if
        // the prefix were another.
        ASSERT_EQ(lines[i].rfind(prefixes[i], 0), 0u) << lines[i];
        const std::string name = lines[i].substr(std::string(prefixes[i]).size());
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 32u);
        EXPECT_EQ(name, highScores[i].name);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 10u) << "the ten built-in names are all used once";
    EXPECT_EQ(lines[10], " 1 ");
    EXPECT_EQ(lines[11], " ");
    EXPECT_EQ(lines[12], "W");
    EXPECT_EQ(lines[13], "D");
}

TEST_F(DataFileTest, EachCreationDrawsTheNamesInAnotherOrder) {
    writeDefaultDataFile();
    const HighScoreTable first = highScores;
    writeDefaultDataFile();
    std::multiset<std::string> firstNames, secondNames;
    bool sameOrder = true;
    for (int i = 0; i < 10; ++i) {
        firstNames.insert(first[i].name);
        secondNames.insert(highScores[i].name);
        sameOrder = sameOrder && first[i].name == highScores[i].name;
    }
    // The multisets ignore the order, so this says that the same ten names came up. `sameOrder`
    // stays true only if all ten stand where they stood; ten different names have 3628800 orders,
    // so an equal draw by chance is very unlikely.
    EXPECT_EQ(firstNames, secondNames);
    EXPECT_FALSE(sameOrder);
}

TEST_F(DataFileTest, SavingAndLoadingKeepsTableSoundAndKeys) {
    const std::string longest(32, 'N');
    // Bytes above 127 must come through one by one, with no conversion to another encoding.
    const std::string cp437 = "\x82t\xE9 \x9A\xA4 \xDB\xB0";
    // Only the first two blanks of a line separate fields; the others belong to the name. The row
    // with the leading blank is saved as "5 1  leading blank", and its second blank in a row must
    // come back as part of the name.
    const HighScoreTable table = {{
        {2500000, 131, "Name With  Several Blanks"},
        {1000000, 100, longest},
        {990010, 99, cp437},
        {5, 1, " leading blank"},
        {4, 1, "trailing blank "},
        {3, 1, "x"},
        {2, 1, "~!@#$%^&*()_+[]\\{}|;':\",./<>?`"},
        {1, 1, "?"},
        {0, 0, "zero"},
        {0, 0, "last"},
    }};
    highScores = table;
    game.soundOn = 0;
    controlKeys = {'R', '1', '/'};
    saveDataFile();

    // The table and keys are wiped and the sound set to the opposite of what was saved, so that
    // the values checked below can only come from the file.
    freshDataFile();
    game.soundOn = 1;
    loadDataFile();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(highScores[i].score, table[i].score) << i;
        EXPECT_EQ(highScores[i].level, table[i].level) << i;
        EXPECT_EQ(highScores[i].name, table[i].name) << i;
    }
    EXPECT_EQ(game.soundOn, 0);
    EXPECT_EQ(controlKeys, (ControlKeys{'R', '1', '/'}));
    EXPECT_EQ(fileLines()[0], "2500000 131 Name With  Several Blanks");
    EXPECT_FALSE(fs::exists(std::string(kDataFileName) + ".new"));
}

// The question itself changes the directory: asking about an empty file deletes it. One byte is
// enough to count as content, and such a file is left as it was.
TEST_F(DataFileTest, FileExistsOnlyForAFileWithContent) {
    EXPECT_FALSE(fileExists(""));

    EXPECT_FALSE(fileExists(kDataFileName));
    EXPECT_FALSE(fs::exists(kDataFileName)) << "a missing file is created and deleted again";

    writeFile("");
    EXPECT_FALSE(fileExists(kDataFileName));
    EXPECT_FALSE(fs::exists(kDataFileName)) << "an empty file is deleted";

    writeFile("x");
    EXPECT_TRUE(fileExists(kDataFileName));
    EXPECT_EQ(fileBytes(), "x");
}

// A data file of 14 lines with the given lines put in place of the default ones.
std::string fileWith(std::vector<std::pair<int, std::string>> replaced) {
    // Row i has the score and level 9 - i and a letter of its own, so a row loaded from the wrong
    // line shows at once.
    std::vector<std::string> lines = {"9 9 A", "8 8 B", "7 7 C", "6 6 D", "5 5 E", "4 4 F", "3 3 G",
                                      "2 2 H", "1 1 I", "0 0 J", " 1 ",   " ",     "W",     "D"};
    // The index counts lines from 0 and must be below 14: rows are 0 to 9, the sound is 10 and the
    // keys are 11 to 13.
    for (auto& [index, text] : replaced) lines[index] = text;
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// A file to load and the one table row to look at afterwards. An empty `name` means an empty name,
// except with a score of 10000 or more and a level of 10 or more, where it means any built-in
// name.
struct EntryCase {
    const char* what;
    std::string file;
    int entry;
    double score;
    double level;
    std::string name;
};

TEST_F(DataFileTest, DamagedScoreLinesLoadWhatTheyGive) {
    const std::string name40(40, 'x');
    const std::string line5000 = "1 2 " + std::string(5000, 'y');
    // These are 32 bytes, just the longest name allowed, so none of them may be cut off.
    const std::string highBytes = [] {
        std::string s;
        for (int c = 128; c < 160; ++c) s.push_back(static_cast<char>(c));
        return s;
    }();
    // A line is score, blank, level, blank, name, and what cannot be read as a number is 0. " 5 6
    // N" starts with a blank, so its score is empty and gives 0, the level is 5 and the name "6
    // N". Scores stop at 1e15. The string with the NUL gives its length, 10, as it would otherwise
    // end at the NUL. Rows the file does not reach keep their defaults, so row 1 of a one-line
    // file is 890000 at level 90.
    const std::vector<EntryCase> cases = {
        {"a full line", fileWith({}), 0, 9, 9, "A"},
        {"no blank: the score alone", fileWith({{0, "123456"}}), 0, 123456, 0, ""},
        {"one blank: no name", fileWith({{0, "123456 7"}}), 0, 123456, 7, ""},
        {"letters for numbers", fileWith({{0, "abc def ghi"}}), 0, 0, 0, "ghi"},
        {"leading blank", fileWith({{0, " 5 6 N"}}), 0, 0, 5, "6 N"},
        {"name cut to 32", fileWith({{1, "1 2 " + name40}}), 1, 1, 2, std::string(32, 'x')},
        {"very long line", fileWith({{1, line5000}}), 1, 1, 2, std::string(32, 'y')},
        {"the line after a long one", fileWith({{1, line5000}}), 2, 7, 7, "C"},
        {"endless digits", fileWith({{0, std::string(3000, '9') + " 5 N"}}), 0, 1e15, 0, ""},
        {"high bytes kept", fileWith({{0, "1 2 " + highBytes}}), 0, 1, 2, highBytes},
        {"NUL, CR and Ctrl-Z become blanks", fileWith({{0, std::string("1 2 A\0B\rC\x1a", 10)}}), 0,
         1, 2, "A B C "},
        {"LF line ends", "5 6 LF\n4 4 X\n", 0, 5, 6, "LF"},
        {"empty line", fileWith({{3, ""}}), 3, 0, 0, ""},
        {"one line only: defaults below", "5000 12 ANNA\r\n", 1, 890000, 90, ""},
        {"no line end at the end", "5000 12 ANNA", 0, 5000, 12, "ANNA"},
        {"empty file: default table", "", 9, 10000, 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, rows loaded by the case before could pass for this one's.
        freshDataFile();
        writeFile(c.file);
        loadDataFile();
        EXPECT_EQ(highScores[c.entry].score, c.score);
        EXPECT_EQ(highScores[c.entry].level, c.level);
        // The default entries carry a built-in name, whichever it is.
        if (c.name.empty() && c.score >= 10000 && c.level >= 10) {
            // Only the one-line file and the empty file come here. The endless digits have a high
            // score but level 0, so their empty name is compared exactly.
            EXPECT_FALSE(highScores[c.entry].name.empty());
        } else {
            EXPECT_EQ(highScores[c.entry].name, c.name);
        }
    }
}

struct SettingsCase {
    const char* what;
    std::string file;
    i16 soundOn;
    ControlKeys keys;
};

TEST_F(DataFileTest, SoundAndKeyLinesLoadWithDefaultsForWhatIsMissing) {
    // The sound is a number rounded to the nearest whole, halves to the even side (2.5 gives 2,
    // 3.5 gives 4), then held between -32768 and 32767. Of a key line only the first character
    // counts, in upper case. An empty line or a character that is not allowed gives the default of
    // its own place: "(", "|" and ")" become the space, W and D. The last case cuts the file off
    // after the sound line.
    const std::vector<SettingsCase> cases = {
        {"the defaults", fileWith({}), 1, {' ', 'W', 'D'}},
        {"sound off", fileWith({{10, " 0 "}}), 0, {' ', 'W', 'D'}},
        {"sound rounds halves to even", fileWith({{10, "2.5"}}), 2, {' ', 'W', 'D'}},
        {"sound rounds 3.5 up", fileWith({{10, " 3.5 "}}), 4, {' ', 'W', 'D'}},
        {"sound -0.4 is off", fileWith({{10, "-0.4"}}), 0, {' ', 'W', 'D'}},
        {"sound held to 16 bits", fileWith({{10, "99999999"}}), 32767, {' ', 'W', 'D'}},
        {"sound held below", fileWith({{10, "-1e300"}}), -32768, {' ', 'W', 'D'}},
        {"sound in letters is off", fileWith({{10, "ON"}}), 0, {' ', 'W', 'D'}},
        {"lower-case keys", fileWith({{11, "r"}, {12, "t"}, {13, "y"}}), 1, {'R', 'T', 'Y'}},
        {"first character only", fileWith({{11, "abc"}}), 1, {'A', 'W', 'D'}},
        {"a blank key", fileWith({{11, "q"}, {13, " "}}), 1, {'Q', 'W', ' '}},
        {"empty key lines", fileWith({{11, ""}, {12, ""}, {13, ""}}), 1, {' ', 'W', 'D'}},
        {"line-breaking keys", fileWith({{12, std::string(1, '\0')}}), 1, {' ', 'W', 'D'}},
        {"signs the page allows",
         fileWith({{11, "\\"}, {12, "*"}, {13, ","}}),
         1,
         {'\\', '*', ','}},
        {"the menu's own signs take the default",
         fileWith({{11, "("}, {12, "|"}, {13, ")"}}),
         1,
         {' ', 'W', 'D'}},
        {"signs off the list take the default",
         fileWith({{11, "!"}, {12, "~"}, {13, "\t"}}),
         1,
         {' ', 'W', 'D'}},
        {"a high byte takes the default", fileWith({{12, "\x81"}}), 1, {' ', 'W', 'D'}},
        {"a lower-case letter off the list", fileWith({{13, "\xA4"}}), 1, {' ', 'W', 'D'}},
        {"no sound or key lines", "1 1 A\r\n", 1, {' ', 'W', 'D'}},
        {"no key lines",
         fileWith({}).substr(0, fileWith({}).find(" 1 \r\n")) + " 0 \r\n",
         0,
         {' ', 'W', 'D'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        // No case expects these three keys, so a load that leaves a key untouched fails instead of
        // passing by luck.
        controlKeys = {'1', '2', '3'};
        game.soundOn = 1;
        writeFile(c.file);
        loadDataFile();
        EXPECT_EQ(game.soundOn, c.soundOn);
        EXPECT_EQ(controlKeys, c.keys);
    }
}

TEST_F(DataFileTest, FilesOfArbitraryBytesLoadIntoASaneState) {
    // The fixed seed makes the same 200 files on each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 3000, '\0');
        for (auto& b : bytes) {
            // Many line ends and digits, so that lines and numbers of every shape turn up.
            const unsigned r = random() % 300;
            // Of the 300 values, 0 to 255 are the byte itself, 256 to 269 a line end, 270 to 284 a
            // blank and the last 15 a digit, so 287 gives '7'. With byte 10 counted too, a line
            // end comes about once in 20 bytes.
            b = static_cast<char>(r < 256 ? r : r < 270 ? '\n' : r < 285 ? ' ' : '0' + r % 10);
        }
        writeFile(bytes);
        loadDataFile();
        // These limits must hold after any load: numbers are finite and at most 1e15 either way,
        // and names have at most 32 bytes.
        for (const auto& entry : highScores) {
            ASSERT_TRUE(std::isfinite(entry.score) && std::abs(entry.score) <= 1e15);
            ASSERT_TRUE(std::isfinite(entry.level) && std::abs(entry.level) <= 1e15);
            ASSERT_LE(entry.name.size(), 32u);
            // Any of these four characters in a name could break its line at the next save. The
            // length is given because the last one is a NUL, which would otherwise be left out of
            // the search.
            ASSERT_EQ(entry.name.find_first_of(std::string("\r\n\x1a\0", 4)), std::string::npos);
        }
        for (const char key : controlKeys) ASSERT_TRUE(isAllowedControlKey(key)) << int(key);
        // What was loaded from rubbish must save as a well-formed file again; `fileLines` also
        // checks its line ends.
        saveDataFile();
        ASSERT_EQ(fileLines().size(), 14u) << "round " << round;
    }
}

// Where the data file cannot be created or replaced, the game goes on with the
// defaults in memory and says so once.
void expectPlaysOnWithoutTheFile() {
    ::testing::internal::CaptureStderr();
    // The calls follow a start-up: ask for the file, write the defaults, load, then save. It needs
    // a program state in which the message has not been said yet, as in a new fixture.
    EXPECT_FALSE(fileExists(kDataFileName));
    writeDefaultDataFile();
    loadDataFile();
    saveDataFile();
    saveDataFile();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto first = said.find(kNotKeptMessage);
    EXPECT_NE(first, std::string::npos) << said;
    // Writing the defaults and the two saves all fail, yet a second search, from just past the
    // first hit, must find nothing.
    EXPECT_EQ(said.find(kNotKeptMessage, first + 1), std::string::npos) << "said only once";
    EXPECT_EQ(highScores[0].score, 1000000);
    EXPECT_EQ(highScores[9].level, 10);
    EXPECT_FALSE(highScores[0].name.empty());
    EXPECT_EQ(controlKeys, kDefaultControlKeys);
    EXPECT_FALSE(fs::exists(std::string(kDataFileName) + ".new"));
}

TEST_F(DataFileTest, DirectoryOfTheFilesNameIsLeftAlone) {
    // The directory is empty, so a plain remove would succeed on it; it has to be there still at
    // the end.
    fs::create_directory(kDataFileName);
    expectPlaysOnWithoutTheFile();
    EXPECT_TRUE(fs::is_directory(kDataFileName));
}

TEST_F(DataFileTest, VanishedWorkingDirectoryIsSurvived) {
    // Nothing can be created in a directory that is gone, not even by root.
    fs::remove(directory_);
    expectPlaysOnWithoutTheFile();
}

TEST_F(DataFileTest, ReadOnlyDirectoryIsSurvived) {
    // Permission bits do not hold root back, so under root the test would prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    // The execute bit stays, so names in the directory can still be looked up; only creating and
    // replacing are barred.
    fs::permissions(directory_, fs::perms::owner_read | fs::perms::owner_exec);
    expectPlaysOnWithoutTheFile();
}

TEST_F(DataFileTest, ReadOnlyFileIsReadButNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    const std::string original = fileWith({});
    writeFile(original);
    // The directory stays writable, and renaming a new file over this one needs no more than that.
    // So the save itself has to respect the file's own permission.
    fs::permissions(kDataFileName, fs::perms::owner_read);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(fileExists(kDataFileName));
    loadDataFile();
    // The table now differs from the file, so a save that went through would show in the bytes.
    highScores[0].name = "changed";
    saveDataFile();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(kNotKeptMessage), std::string::npos);
    EXPECT_EQ(fileBytes(), original);
    EXPECT_EQ(highScores[1].name, "B");
}

TEST_F(DataFileTest, SavingReplacesTheWholeFile) {
    // A load takes the first 14 lines and a save writes just those, so the extra line must be gone
    // afterwards.
    writeFile(fileWith({}) + "a fifteenth line that goes away\r\n");
    loadDataFile();
    highScores[0].name = "NEW";
    saveDataFile();
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "9 9 NEW");
    EXPECT_EQ(lines[1], "8 8 B");
}

// What the directory holds, links and all.
std::set<std::string> namesInDirectory() {
    // A directory is listed in no fixed order; as sets, two listings can be compared.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
}

std::size_t timesSaid(const std::string& said, const std::string& what) {
    std::size_t count = 0;
    // The search goes on one character past the last hit, so each place where the text starts is
    // counted once.
    for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++count;
    return count;
}

// Makes something under the data file's name that is no regular file.
void makeNonFile(const std::string& kind) {
    // The kinds are spelled as in `kNonFiles`; a word that matches none of them makes nothing.
    const std::string name = kDataFileName;
    if (kind == "directory") fs::create_directory(name);
    if (kind == "FIFO") {
        ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
    }
    // Making a device needs root, so a link to one that exists already stands in for it.
    if (kind == "device") fs::create_symlink("/dev/null", name);
    if (kind == "link to a FIFO") {
        ASSERT_EQ(::mkfifo("FIFO", 0666), 0);
        fs::create_symlink("FIFO", name);
    }
    if (kind == "links in a loop") {
        // Each link leads to the other, so following them never arrives and opening the name
        // fails.
        fs::create_symlink("LOOP", name);
        fs::create_symlink(name, "LOOP");
    }
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // `copy` adds no closing NUL; the address was zeroed above, so one follows the name
        // anyway.
        name.copy(address.sun_path, name.size());
        // Binding creates the socket's entry in the directory, and that entry stays when the
        // descriptor is closed.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
}

const char* const kNonFiles[] = {"directory",       "FIFO",  "device", "link to a FIFO",
                                 "links in a loop", "socket"};

// The start-up's steps with the data file, and two saves; a bit for each thing
// that is not as the defaults have it.
int startUpAndSaveTwice() {
    // The result is meant for a child's exit status, since a failed expectation in the child would
    // not reach the parent's test. Bit 1 stands for a file found, 2 for a wrong table and 4 for
    // wrong keys, so 6 means that table and keys were both wrong.
    int faults = 0;
    if (fileExists(kDataFileName)) faults |= 1;
    writeDefaultDataFile();
    loadDataFile();
    if (highScores[0].score != 1000000 || highScores[9].level != 10) faults |= 2;
    if (controlKeys != kDefaultControlKeys) faults |= 4;
    // The change gives the saves something new to write.
    highScores[0].name = "changed";
    saveDataFile();
    saveDataFile();
    return faults;
}

TEST_F(DataFileTest, WhatIsNoRegularFileIsLeftAsItIsAndTheGamePlaysWithTheDefaults) {
    for (const std::string kind : kNonFiles) {
        SCOPED_TRACE(kind);
        // What the last kind left goes first, as each kind needs the data file's name for itself.
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        makeNonFile(kind);
        const auto before = namesInDirectory();
        // `symlink_status` looks at the link and not at what it leads to, so a link replaced by a
        // regular file would be noticed.
        const auto type = fs::symlink_status(kDataFileName).type();
        // Apart from the test, so that a start-up that waits for ever fails it.
        const auto end = runInChild(startUpAndSaveTwice, 5.0);
        EXPECT_TRUE(end.ended) << "the start-up waited for ever";
        EXPECT_EQ(end.exitStatus, 0) << end.errors;
        // The parent never saves in this test, so each child starts with the message unsaid and
        // has to say it once for its three failed writes.
        EXPECT_EQ(timesSaid(end.errors, kNotKeptMessage), 1u) << end.errors;
        EXPECT_EQ(fs::symlink_status(kDataFileName).type(), type);
        EXPECT_EQ(namesInDirectory(), before);
    }
}

TEST_F(DataFileTest, TheProgramStartsAndEndsBesideAFifo) {
    ASSERT_EQ(::mkfifo(kDataFileName, 0666), 0);
    const auto end = runInChild(
        [] {
            // The run's printed output is dropped; the exit status tells whether the `expect`
            // held, and the message goes to stderr.
            std::ostringstream out;
            return sim::run({}, {"wait 200", "expect where=runMenu"}, out);
        },
        20.0);
    // Opening a FIFO for reading normally waits until someone opens it for writing, and here
    // nobody does.
    EXPECT_TRUE(end.ended) << "the program waited for ever";
    EXPECT_EQ(end.exitStatus, sim::Ok) << end.errors;
    EXPECT_EQ(timesSaid(end.errors, kNotKeptMessage), 1u) << end.errors;
    EXPECT_EQ(fs::status(kDataFileName).type(), fs::file_type::fifo);
}

// `linkText` is what the link itself holds and `target` the file at the end of the chain; they
// differ only where a link leads to another link. When `exists` is false, the target is not made
// before the start-up.
struct LinkedFileCase {
    const char* what;
    std::string linkText;  // what VELDROX.DAT leads to
    std::string target;
    std::string before;  // the target's bytes at start-up, none when it is missing
    bool exists;
};

TEST_F(DataFileTest, ThroughALinkTheFileItLeadsToIsReadAndReplacedAndTheLinkStays) {
    fs::create_directory("keep");
    const LinkedFileCase cases[] = {
        {"a link to a table", "keep/SCORES.DAT", "keep/SCORES.DAT", fileWith({}), true},
        {"a link to an empty file", "keep/EMPTY.DAT", "keep/EMPTY.DAT", "", true},
        {"a dangling link", "keep/NEW.DAT", "keep/NEW.DAT", "", false},
        {"a link to a link", "LINK2", "keep/TWICE.DAT", fileWith({}), true},
    };
    // The second link is made once and must outlive all the cases; its own target is made only
    // when its case comes.
    fs::create_symlink("keep/TWICE.DAT", "LINK2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshDataFile();
        // Removing a link leaves its target alone, so the target is removed by itself on the next
        // line.
        fs::remove(kDataFileName);
        fs::remove(c.target);
        fs::create_symlink(c.linkText, kDataFileName);
        if (c.exists) writeFile(c.before, c.target);
        // The same choice as at start-up: a missing or empty file gets the default table, here
        // through the link.
        if (!fileExists(kDataFileName)) writeDefaultDataFile();
        loadDataFile();
        EXPECT_EQ(highScores[0].name.empty(), false);
        // With content before, row 1 must be the B from the target, which shows that the load
        // followed the link.
        if (!c.before.empty()) {
            EXPECT_EQ(highScores[1].name, "B");
        }
        highScores[1].name = "SAVED";
        saveDataFile();
        EXPECT_TRUE(fs::is_symlink(kDataFileName));
        EXPECT_EQ(fs::read_symlink(kDataFileName), c.linkText);
        // The target must still be a file of its own, so the new bytes went to the end of the
        // chain and no link was put in its place.
        EXPECT_FALSE(fs::is_symlink(c.target));
        EXPECT_EQ(fileLines().size(), 14u);
        // The name is what follows the last blank, so this works for "8 8 SAVED" and for the
        // default row's "890000 90 SAVED" alike.
        EXPECT_EQ(fileLines()[1].substr(fileLines()[1].rfind(' ') + 1), "SAVED");
        EXPECT_EQ(fileBytes(c.target), fileBytes());
    }
    EXPECT_EQ(namesInDirectory(), (std::set<std::string>{kDataFileName, "LINK2", "keep"}));
}

TEST_F(DataFileTest, ADanglingLinkWhoseDirectoryIsMissingIsLeftAndSaidOnce) {
    fs::create_symlink("gone/SCORES.DAT", kDataFileName);
    ::testing::internal::CaptureStderr();
    // This runs in the test's own process, as nothing here can block. The result 0 means that no
    // file was found and that table and keys were the defaults.
    EXPECT_EQ(startUpAndSaveTwice(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(timesSaid(said, kNotKeptMessage), 1u) << said;
    EXPECT_EQ(fs::read_symlink(kDataFileName), "gone/SCORES.DAT");
    EXPECT_EQ(namesInDirectory(), std::set<std::string>{kDataFileName});
}

// Bytes the process has read so far (from files, pipes and the like).
std::optional<long long> bytesReadSoFar() {
    // On Linux this file holds lines such as "rchar: 1234", read here as a word and a number.
    // `rchar` counts the bytes handed over by read calls, even those that came from the cache.
    // Without the file the result is empty.
    std::ifstream io("/proc/self/io");
    for (std::string word; io >> word;) {
        long long value = 0;
        io >> value;
        if (word == "rchar:") return value;
    }
    return std::nullopt;
}

TEST_F(DataFileTest, AHugeFileIsReadOnlyAsFarAsFourteenLinesCanReach) {
    // A gigabyte with no line end, holding no disk space (a file with a hole).
    constexpr long long kHuge = 1LL << 30;
    writeFile("");
    // `truncate` needs a file that exists, hence the empty one above. It lengthens the file with
    // zero bytes that take up no blocks.
    ASSERT_EQ(::truncate(kDataFileName, kHuge), 0);
    const auto before = bytesReadSoFar();
    if (!before) GTEST_SKIP() << "the system does not count the bytes a process reads";
    EXPECT_TRUE(fileExists(kDataFileName));
    loadDataFile();
    const long long read = *bytesReadSoFar() - *before;
    // Fourteen lines of 1024 bytes, each with two for its line end, make 14364. The 4096 on top
    // leave room for buffering, so the limit is 18460 bytes out of a gigabyte.
    EXPECT_LT(read, 14 * 1026 + 4096) << "bytes read";
    // The first line is the first 1024 bytes, all NUL: a score of 0 and nothing else.
    EXPECT_EQ(highScores[0].score, 0);
    EXPECT_EQ(highScores[0].name, "");
    // Row 1 still has its default, so the rest of the endless line was not taken for further
    // lines.
    EXPECT_EQ(highScores[1].score, 890000);
    EXPECT_EQ(controlKeys, kDefaultControlKeys);
    // Loading must not shorten or rewrite the file.
    EXPECT_EQ(fs::file_size(kDataFileName), static_cast<std::uintmax_t>(kHuge));
}

// The place is chosen before the program starts, so the program's reset keeps it;
// it lives in the World, and a fresh World has the default again.
TEST_F(DataFileTest, AProgramResetKeepsThePlaceTheRunChoseAndAFreshWorldHasTheDefault) {
    // The directory `elsewhere` is never made; the test only compares the path and saves nothing
    // there.
    const std::string placed = (directory_ / "elsewhere" / kDataFileName).string();
    setDataFilePath(placed);
    // The flag is set by hand so that the reset has something to clear. The reset must drop it and
    // keep the path, although both belong to the data file's state.
    world.dataFile.loaded = true;
    HeadlessHost again;
    resetProgram(again);
    EXPECT_EQ(dataFilePath(), placed);
    EXPECT_FALSE(dataFileLoaded());
    world = World{};
    EXPECT_EQ(dataFilePath(), kDataFileName);
}

}  // namespace
}  // namespace veldrox
