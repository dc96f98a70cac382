#pragma once
// The one file the game keeps between runs: the high-score table, the sound
// setting and the three control keys, as 14 text lines beside the program.
#include <array>
#include <string>
#include <string_view>

namespace veldrox {

inline constexpr char kDataFileName[] = "VELDROX.DAT";
inline constexpr int kHighScoreCount = 10;
inline constexpr int maxNameLength = 32;

struct HighScoreEntry {
    double score = 0;
    double level = 0;
    std::string name;
};
// Entry 0 is the best.
using HighScoreTable = std::array<HighScoreEntry, kHighScoreCount>;
inline HighScoreTable highScores;

// Each key is one character, compared with the upper-cased key of a frame:
// [0] rotates the gun, [1] arms a turbo booster, [2] arms a magnet.
using ControlKeys = std::array<char, 3>;
inline constexpr ControlKeys kDefaultControlKeys = {' ', 'W', 'D'};
inline ControlKeys controlKeys = kDefaultControlKeys;
// Every key a control may take: a blank, the digits, a few signs and the capitals.
// A key line of the file that gives another takes the default key.
inline constexpr std::string_view kAllowedControlKeys =
    " 1234567890-=+\\*/,.ABCDEFGHIJKLMNOPQRSTUVWXYZ";
bool isAllowedControlKey(char key);

// True when the file holds something. A missing file is created and deleted
// again, an empty one is deleted; a file that cannot be created counts as missing,
// and anything of that name that is not a regular file (a directory, a FIFO, a
// device) is left untouched and counts as missing too.
bool fileExists(const std::string& name);
// Reads the table, the sound setting and the keys from the data file.
void loadDataFile();
// True once loadDataFile has run: the table in memory is then the player's own.
bool dataFileLoaded();
// Writes them, replacing the file on disk in one step.
void saveDataFile();
// The default table with the built-in names in a random order, the default
// keys and the current sound setting, saved at once.
void writeDefaultDataFile();
void defaultControlKeys();

// The numeric value of a text: its longest leading part that forms a number,
// blanks ignored, 0 when there is none. Never infinite or NaN.
double numericValue(std::string_view text);

void resetDataFile();

}  // namespace veldrox
