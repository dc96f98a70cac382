#pragma once
// The one file the game keeps between runs: the high-score table, the sound
// setting and the three control keys, as 14 text lines.
#include <array>
#include <string>
#include <string_view>

namespace veldrox {

// The name the data file is read and written under (kDataFileName, flow_state.h):
// VELDROX.DAT in the current directory until the program's start chooses another
// place. It lives in the World, but is the run's and not a game's: a program reset
// (resetProgram) carries it over, a fresh World alone has VELDROX.DAT again.
const std::string& dataFilePath();
void setDataFilePath(std::string path);
inline constexpr int maxNameLength = 32;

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

}  // namespace veldrox
