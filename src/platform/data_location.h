#pragma once
// Where the data file is kept. A file beside the player (in the current directory)
// is used as it is, so nobody who keeps it there loses a score; otherwise it lives
// in the user's data directory for the game, as other desktop games keep theirs.
#include <optional>
#include <string>

namespace veldrox {

// What the choice depends on, gathered from the command line and the environment.
struct DataLocationInputs {
    std::optional<std::string> dataDirectoryOption;  // --data-dir DIR
    bool currentDirectoryHoldsFile = false;          // a VELDROX.DAT where the game starts
    std::string xdgDataHome;                         // $XDG_DATA_HOME, "" when unset
    std::string home;                                // the user's home directory, "" when unknown
};

// The data file's name: DIR/VELDROX.DAT for --data-dir; the one in the current
// directory when there is one; else $XDG_DATA_HOME/veldrox/VELDROX.DAT, or
// ~/.local/share/veldrox/VELDROX.DAT when XDG_DATA_HOME is unset, empty or not an
// absolute path. Without a home either, the current directory is all there is.
std::string chooseDataFilePath(const DataLocationInputs& inputs, const std::string& fileName);

// The inputs as this process sees them: its environment, the password database's
// home directory when HOME is unset, and the current directory.
DataLocationInputs dataLocationInputs(std::optional<std::string> dataDirectoryOption,
                                      const std::string& fileName);

}  // namespace veldrox
