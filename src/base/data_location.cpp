#include "base/data_location.h"

#include <filesystem>
#include <system_error>

#include "base/files.h"

namespace veldrox {
namespace {

std::string joined(std::string directory, const std::string& name) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + name;
}

}  // namespace

std::string chooseDataFilePath(const DataLocationInputs& inputs, const std::string& fileName) {
    if (inputs.dataDirectoryOption) return joined(*inputs.dataDirectoryOption, fileName);
    // Windows' own folder for the user's programs, named its own way.
    if (!inputs.applicationData.empty()) return inputs.applicationData + "\\VELDROX\\" + fileName;
    // Only an absolute XDG_DATA_HOME counts; a relative one would follow the
    // directory the game happens to start in.
    if (inputs.xdgDataHome.starts_with('/'))
        return joined(joined(inputs.xdgDataHome, "veldrox"), fileName);
    if (inputs.home.starts_with('/'))
        return joined(joined(inputs.home, ".local/share/veldrox"), fileName);
    return fileName;
}

std::string strayDataFileNote(const std::string& fileName, const std::string& inUse) {
    if (fileKind(fileName) != FileKind::Regular) return "";
    std::error_code error;
    if (std::filesystem::equivalent(fileName, inUse, error)) return "";
    return "veldrox: the " + fileName + " in this directory is not used; the scores are kept in " +
           inUse + " (start the game with --data-dir . to play with the one here)";
}

}  // namespace veldrox
