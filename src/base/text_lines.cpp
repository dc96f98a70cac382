#include "base/text_lines.h"

#include <algorithm>
#include <cstddef>

#include "base/files.h"

namespace veldrox {

std::vector<std::string> splitTextLines(const std::string& bytes, int maxLines, int maxLineLength) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size() && static_cast<int>(lines.size()) < maxLines; ++i) {
        const char c = bytes[i];
        pending = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            pending = false;
        } else if (static_cast<int>(line.size()) < maxLineLength + 1) {
            // One character past the limit is kept so a CR before the LF can be seen.
            line.push_back(c);
        }
    }
    if (pending && static_cast<int>(lines.size()) < maxLines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    for (auto& l : lines)
        if (static_cast<int>(l.size()) > maxLineLength) l.resize(maxLineLength);
    return lines;
}

// The data file's lines are read the same way on every system; only the reading of
// the file's first bytes is the system's own.
std::optional<std::vector<std::string>> readLines(const std::string& name, int maxLines,
                                                  int maxLineLength) {
    maxLines = std::max(maxLines, 0);
    maxLineLength = std::max(maxLineLength, 0);
    // Each line with its CR and LF: all the lines that will be kept can need.
    const std::size_t limit =
        static_cast<std::size_t>(maxLines) * (static_cast<std::size_t>(maxLineLength) + 2);
    const auto bytes = readFileStart(name, limit);
    if (!bytes) return std::nullopt;
    return splitTextLines(*bytes, maxLines, maxLineLength);
}

}  // namespace veldrox
