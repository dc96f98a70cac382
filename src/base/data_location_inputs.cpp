// Where this process would keep its data on Linux: the environment's XDG_DATA_HOME
// and HOME, or the password database's home directory when HOME is unset.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/data_location.h"

namespace veldrox {
namespace {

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

DataLocationInputs dataLocationInputs(std::optional<std::string> dataDirectoryOption) {
    DataLocationInputs inputs;
    inputs.dataDirectoryOption = std::move(dataDirectoryOption);
    inputs.xdgDataHome = environmentValue("XDG_DATA_HOME");
    inputs.home = homeDirectory();
    return inputs;
}

}  // namespace veldrox
