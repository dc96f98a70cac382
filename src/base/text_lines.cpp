#include "base/text_lines.h"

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

}  // namespace veldrox
