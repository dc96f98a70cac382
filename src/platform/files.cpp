/*
 * Reads and writes text files as lists of lines and reports a file that cannot be opened through
 * the return value, an empty optional or false. Saving leaves the old file alone until a complete
 * new one lies beside it, and reading bounds both the number of lines and the length kept of each.
 */
#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace veldrox {

std::optional<long long> fileSize(const std::string& name) {
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    if (error) return std::nullopt;
    return static_cast<long long>(size);
}

// Append mode creates a missing file but keeps the contents of an existing one.
bool createEmptyFile(const std::string& name) {
    std::ofstream file(name, std::ios::binary | std::ios::app);
    return static_cast<bool>(file);
}

// Also false when there was no such file.
bool deleteFile(const std::string& name) {
    std::error_code error;
    return std::filesystem::remove(name, error);
}

std::optional<std::vector<std::string>> readLines(const std::string& name, int maxLines,
                                                  int maxLineLength) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    // A negative limit would become a huge size in the resize below.
    maxLineLength = std::max(maxLineLength, 0);
    std::vector<std::string> lines;
    std::string line;
    // True once a character has been read since the last LF, so an unfinished last line still
    // counts and a final LF adds no empty line.
    bool pending = false;
    for (int c = std::fgetc(file); c != EOF && static_cast<int>(lines.size()) < maxLines;
         c = std::fgetc(file)) {
        pending = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            pending = false;
        } else if (static_cast<int>(line.size()) < maxLineLength + 1) {
            // One character past the limit is kept so a CR before the LF can be seen.
            line.push_back(static_cast<char>(c));
        }
    }
    if (pending && static_cast<int>(lines.size()) < maxLines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::fclose(file);
    // With a limit of 5, HELLOWORLD was kept as HELLOW and becomes HELLO here.
    for (auto& l : lines)
        if (static_cast<int>(l.size()) > maxLineLength) l.resize(maxLineLength);
    return lines;
}

bool writeLinesReplacing(const std::string& name, const std::vector<std::string>& lines) {
    const std::string temporary = name + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = true;
    for (const auto& line : lines) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
        ok = ok && std::fwrite("\r\n", 1, 2, file) == 2;
    }
    // The new file reaches the disk before it takes the old one's place.
    ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // fclose stands first so that the file is closed even after a failed write; its own failure
    // counts too.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        deleteFile(temporary);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, name, error);
    if (error) {
        deleteFile(temporary);
        return false;
    }
    return true;
}

}  // namespace veldrox
