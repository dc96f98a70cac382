#pragma once
// A fresh empty directory that a test runs in: made under the system's temporary
// directory and made the current directory; at the end the previous current
// directory comes back and the folder goes, whatever the test left in it (and
// whatever permissions it took away from it).
#include <filesystem>
#include <string>

namespace veldrox {

class ScratchDirectory {
  public:
    explicit ScratchDirectory(const std::string& prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace veldrox
