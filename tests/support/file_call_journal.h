#pragma once
// A journal of the calls that make a save durable: every fsync and rename of the
// test program passes through it (the test program defines both), and while the
// journal is open it notes each one with what was on the disk at that moment.
#include <string>
#include <vector>

namespace veldrox {

struct FileCall {
    std::string call;   // "fsync" or "rename"
    std::string path;   // the file synced or renamed
    std::string to;     // a rename's new name
    std::string bytes;  // a synced regular file's bytes at that moment
    bool directory = false;
};

// Notes calls from now until takeFileCalls.
void openFileCallJournal();
std::vector<FileCall> takeFileCalls();

// Called by the program's fsync and rename.
void noteFsync(int fd);
void noteRename(const char* from, const char* to);

}  // namespace veldrox
