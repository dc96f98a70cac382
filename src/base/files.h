#pragma once
// Sequential text files, with CR LF line ends.
//
// Only regular files are ever opened: a FIFO, a device, a socket or a directory
// under a file's name is never opened in a way that could wait, and never replaced.
// Symbolic links are followed: a file is read, written and replaced where its
// links lead, and the links stay as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrox {

// What a name stands for once its symbolic links are followed.
enum class FileKind {
    Missing,  // nothing, or a link that leads to nothing
    Regular,  // a regular file
    Other,    // a directory, FIFO, device or socket, or links that loop
};
FileKind fileKind(const std::string& name);

// The name the file behind `name` has: `name` itself, or where its symbolic links
// lead (a file that need not exist yet). Nothing when the links loop.
std::optional<std::string> linkTarget(const std::string& name);

// The size in bytes of the regular file behind `name`, or nothing.
std::optional<long long> fileSize(const std::string& name);
// Creates a new empty file where `name` leads; false when anything is already there
// or it cannot be made.
bool createEmptyFile(const std::string& name);
// Makes the directory that `name` lies in, and the directories above it, where they
// are missing; new ones are the owner's alone (0700). True when it is there now.
bool makeDirectoryFor(const std::string& name);
// Deletes the file behind `name` (the file its links lead to, not the links).
bool deleteFile(const std::string& name);

// The first maxLines lines of the regular file behind `name`, without their line
// ends (CR LF or LF), each cut to maxLineLength characters; nothing when there is
// no regular file to read. At most the bytes that maxLines full lines with CR LF
// take are read, so the file's size never matters; the rest is ignored.
std::optional<std::vector<std::string>> readLines(const std::string& name, int maxLines,
                                                  int maxLineLength);

// The first maxBytes bytes of the regular file behind `name`, as they are; nothing
// when there is no regular file to read. Never opened so that it could wait.
std::optional<std::string> readFileStart(const std::string& name, std::size_t maxBytes);

// Writes `bytes` into a new file `name`, created exclusively (only the owner may read
// or write it); false when anything is there already or it cannot be written.
bool writeNewFile(const std::string& name, std::string_view bytes);

// Replaces the file behind `name` with the lines, each ended with CR LF. They are
// written into a new file of a name of its own beside it, created exclusively and
// synced to the disk, which is renamed over the file; then the directory is
// synced. So any number of copies may save at once: the file is always one whole
// table, the old or a new one, and after a power cut too. The new file keeps the
// old one's permissions. A file that may not be written, or that is no regular
// file, is left as it is (false).
bool writeLinesReplacing(const std::string& name, const std::vector<std::string>& lines);

}  // namespace veldrox
