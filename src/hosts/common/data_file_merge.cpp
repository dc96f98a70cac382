#include "hosts/common/data_file_merge.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/conversions.h"

namespace veldrox {
namespace {

constexpr int kScoreLines = 10;
constexpr int kLines = 14;
constexpr int kSoundLine = 10;
constexpr int kFirstKeyLine = 11;
constexpr std::string_view kLineEnd = "\r\n";

using FileLines = std::array<std::string_view, kLines>;

// The file's 14 lines, or nothing when it does not hold them all.
bool splitLines(std::string_view text, FileLines& lines) {
    for (std::string_view& line : lines) {
        const std::size_t end = text.find(kLineEnd);
        if (end == std::string_view::npos) return false;
        line = text.substr(0, end);
        text.remove_prefix(end + kLineEnd.size());
    }
    return true;
}

double scoreOf(std::string_view line) {
    return numericValue(line.substr(0, line.find(' ')));
}

// The score lines of `mine` that `base` does not hold, each line as many times as
// `mine` holds it more often.
std::vector<std::string_view> addedScores(const FileLines& mine, const FileLines& base) {
    std::vector<std::string_view> left(base.begin(), base.begin() + kScoreLines);
    std::vector<std::string_view> added;
    for (int i = 0; i < kScoreLines; ++i) {
        const auto known = std::find(left.begin(), left.end(), mine[i]);
        if (known == left.end()) {
            added.push_back(mine[i]);
        } else {
            left.erase(known);
        }
    }
    return added;
}

bool changed(const FileLines& mine, const FileLines& base, int first, int end) {
    return !std::equal(mine.begin() + first, mine.begin() + end, base.begin() + first);
}

}  // namespace

std::string mergeDataFiles(std::string_view stored, std::string_view mine, std::string_view base) {
    FileLines storedLines{};
    FileLines mineLines{};
    FileLines baseLines{};
    if (!splitLines(stored, storedLines) || !splitLines(mine, mineLines)) return std::string(mine);
    // A copy that found no file made the default table: another copy stored its
    // own since, which has all this one has to give.
    if (!splitLines(base, baseLines)) return std::string(stored);

    std::vector<std::string_view> scores(storedLines.begin(), storedLines.begin() + kScoreLines);
    for (const std::string_view line : addedScores(mineLines, baseLines)) scores.push_back(line);
    std::stable_sort(scores.begin(), scores.end(), [](std::string_view a, std::string_view b) {
        return scoreOf(a) > scoreOf(b);
    });

    FileLines merged = storedLines;
    std::copy(scores.begin(), scores.begin() + kScoreLines, merged.begin());
    if (changed(mineLines, baseLines, kSoundLine, kFirstKeyLine)) {
        merged[kSoundLine] = mineLines[kSoundLine];
    }
    if (changed(mineLines, baseLines, kFirstKeyLine, kLines)) {
        std::copy(mineLines.begin() + kFirstKeyLine, mineLines.end(),
                  merged.begin() + kFirstKeyLine);
    }

    std::string text;
    for (const std::string_view line : merged) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

}  // namespace veldrox
