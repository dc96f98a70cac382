// Where this process keeps its data on Windows: the user's roaming application
// data folder (%APPDATA%), as Windows names it for the user, whatever the user's
// name's characters.
#include <windows.h>

#include "base/data_location.h"
// After windows.h, which it needs.
#include <shlobj.h>

#include "base/wide_text.h"

namespace veldrox {
namespace {

std::string roamingApplicationData() {
    PWSTR folder = nullptr;
    std::string path;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder) == S_OK)
        path = utf8FromWide(folder);
    ::CoTaskMemFree(folder);
    return path;
}

}  // namespace

DataLocationInputs dataLocationInputs(std::optional<std::string> dataDirectoryOption) {
    DataLocationInputs inputs;
    inputs.dataDirectoryOption = std::move(dataDirectoryOption);
    inputs.applicationData = roamingApplicationData();
    return inputs;
}

}  // namespace veldrox
