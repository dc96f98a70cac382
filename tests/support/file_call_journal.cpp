/*
 * Keeps a list of fsync and rename calls while the journal is open. Opening clears the list, the
 * two note functions append to it, and taking it closes the journal and moves the list out. The
 * state is shared by the whole process and has no lock.
 */
#include "support/file_call_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace veldrox {
namespace {

bool journalOpen = false;
std::vector<FileCall> calls;

// Asks the system which path a descriptor stands for; empty when the link cannot be read.
std::string pathOf(int fd) {
    std::array<char, 4096> path{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Resolved at the time of the call, because a relative path changes its meaning with the working
// directory.
std::string absolute(const char* path) {
    std::error_code error;
    const auto full = std::filesystem::absolute(path, error);
    return error ? std::string(path) : full.lexically_normal().string();
}

}  // namespace

void openFileCallJournal() {
    calls.clear();
    journalOpen = true;
}

std::vector<FileCall> takeFileCalls() {
    journalOpen = false;
    return std::move(calls);
}

void noteFsync(int fd) {
    if (!journalOpen) return;
    journalOpen = false;  // what the journal itself does is not noted
    FileCall call{"fsync", pathOf(fd), "", "", false};
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        call.directory = S_ISDIR(st.st_mode);
        // Reads the file through its path, so the descriptor's own offset does not move.
        if (S_ISREG(st.st_mode)) call.bytes = bytesOf(call.path);
    }
    calls.push_back(std::move(call));
    journalOpen = true;
}

void noteRename(const char* from, const char* to) {
    if (!journalOpen) return;
    journalOpen = false;
    calls.push_back({"rename", absolute(from), absolute(to), "", false});
    journalOpen = true;
}

}  // namespace veldrox
