/*
 * Gives a caller a uniquely named temporary folder as the current directory, then restores the
 * previous directory and deletes the folder on destruction.
 */
#include "support/scratch_directory.h"

#include <stdlib.h>

#include <stdexcept>

namespace veldrox {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory(const std::string& prefix) : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory " + pattern);
    path_ = pattern;
    fs::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // Entries can only be deleted from a folder its owner may write and search, so those rights
    // return first.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

}  // namespace veldrox
