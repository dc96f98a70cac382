#pragma once
// Sequential text files in the current directory, with CR LF line ends.
#include <optional>
#include <string>
#include <vector>

namespace veldrox {

// The file's size in bytes, or nothing when it cannot be opened.
std::optional<long long> fileSize(const std::string& name);
bool createEmptyFile(const std::string& name);
bool deleteFile(const std::string& name);
// The file's first maxLines lines without their line ends (CR LF or LF), each cut to
// maxLineLength characters, or nothing when it cannot be read.
std::optional<std::vector<std::string>> readLines(const std::string& name, int maxLines,
                                                  int maxLineLength);
// Writes the lines, each ended with CR LF, into a new file beside `name` and
// renames it over `name`, so the file is always either the old or the new one.
bool writeLinesReplacing(const std::string& name, const std::vector<std::string>& lines);

}  // namespace veldrox
