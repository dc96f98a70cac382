#pragma once
// Where the data file is kept: in the user's data directory for the game, as other
// desktop games keep theirs, or in the directory the player names. Never where the
// game happens to be started: a file that a test or another copy left there would
// quietly take the place of the player's table.
#include <optional>
#include <string>

namespace veldrox {

// What the choice depends on, gathered from the command line and the environment.
struct DataLocationInputs {
    std::optional<std::string> dataDirectoryOption;  // --data-dir DIR
    std::string xdgDataHome;                         // $XDG_DATA_HOME, "" when unset
    std::string home;                                // the user's home directory, "" when unknown
    std::string applicationData = {};                // Windows: the roaming application data folder
};

// The data file's name: DIR/VELDROX.DAT for --data-dir; else
// $XDG_DATA_HOME/veldrox/VELDROX.DAT, or
// ~/.local/share/veldrox/VELDROX.DAT when XDG_DATA_HOME is unset, empty or not an
// absolute path. On Windows, with no --data-dir, it is
// %APPDATA%\VELDROX\VELDROX.DAT. Without a home either, the current directory is
// all there is.
std::string chooseDataFilePath(const DataLocationInputs& inputs, const std::string& fileName);

// The inputs as this process sees them: its environment and the password database's
// home directory when HOME is unset; on Windows, the user's roaming application
// data folder.
DataLocationInputs dataLocationInputs(std::optional<std::string> dataDirectoryOption);

// A note for the player when the current directory holds a file of that name that is
// not the one in use (`inUse`): earlier versions read such a file, and a player who
// kept the table there would otherwise think it lost. Empty when there is none.
std::string strayDataFileNote(const std::string& fileName, const std::string& inUse);

}  // namespace veldrox
