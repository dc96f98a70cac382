#include "base/data_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/files.h"

namespace veldrox {
namespace {

std::string joined(std::string directory, const std::string& name) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + name;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeDirectory() {
    std::string home = environmentValue("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    return home;
}

}  // namespace

std::string chooseDataFilePath(const DataLocationInputs& inputs, const std::string& fileName) {
    if (inputs.dataDirectoryOption) return joined(*inputs.dataDirectoryOption, fileName);
    // Only an absolute XDG_DATA_HOME counts; a relative one would follow the
    // directory the game happens to start in.
    if (inputs.xdgDataHome.starts_with('/'))
        return joined(joined(inputs.xdgDataHome, "veldrox"), fileName);
    if (inputs.home.starts_with('/'))
        return joined(joined(inputs.home, ".local/share/veldrox"), fileName);
    return fileName;
}

DataLocationInputs dataLocationInputs(std::optional<std::string> dataDirectoryOption) {
    DataLocationInputs inputs;
    inputs.dataDirectoryOption = std::move(dataDirectoryOption);
    inputs.xdgDataHome = environmentValue("XDG_DATA_HOME");
    inputs.home = homeDirectory();
    return inputs;
}

std::string strayDataFileNote(const std::string& fileName, const std::string& inUse) {
    if (fileKind(fileName) != FileKind::Regular) return "";
    std::error_code error;
    if (std::filesystem::equivalent(fileName, inUse, error)) return "";
    return "veldrox: the " + fileName + " in this directory is not used; the scores are kept in " +
           inUse + " (start the game with --data-dir . to play with the one here)";
}

}  // namespace veldrox
