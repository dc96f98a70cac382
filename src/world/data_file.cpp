#include "world/data_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/conversions.h"
#include "base/files.h"
#include "machine/clock.h"
#include "machine/text.h"
#include "world/world.h"

namespace veldrox {
namespace {

constexpr int kDataFileLines = 14;
constexpr int kSoundLine = 10;
constexpr int kFirstKeyLine = 11;
// Longer lines of a hand-edited file are cut here; no field needs a tenth of it.
constexpr int kLongestLine = 1024;

constexpr double kTopScore = 1000000;
constexpr double kTopLevel = 100;
constexpr double kScoreStep = 110000;
constexpr double kLevelStep = 10;

constexpr std::array<std::string_view, kHighScoreCount> kBuiltInNames = {
    "Mira Quellstone",  "Captain Orrin Vask", "Tobias Fennwick",  "Ysolde Marrow",
    "The Grey Lantern", "Oskar Pellbright",   "Nadia Thornquill", "Professor Kettlebane",
    "Juniper Ashvale",  "Rurik Dovetail",
};

DataFileState& dataFile = world.dataFile;

void reportScoresNotKept() {
    if (dataFile.notKeptReported) return;
    dataFile.notKeptReported = true;
    const std::string& path = dataFilePath();
    const char* why = fileKind(path) == FileKind::Other ? "is not a file" : "cannot be written";
    std::fprintf(stderr, "VELDROX: %s %s; scores and settings will not be kept.\n", path.c_str(),
                 why);
}

// Bytes that would end or break a line of the file, or end the file for a DOS
// reader (Ctrl-Z), never go into a name or a key.
bool breaksLine(char c) {
    return c == '\0' || c == '\n' || c == '\r' || c == '\x1a';
}

std::string lineSafe(std::string text) {
    std::replace_if(text.begin(), text.end(), breaksLine, ' ');
    return text;
}

// Entry i of the default table, with the built-in name of that place.
HighScoreEntry defaultEntry(int i) {
    return {kTopScore - kScoreStep * i, kTopLevel - kLevelStep * i, std::string(kBuiltInNames[i])};
}

// "score level name". A line without its second blank has no name; a line without
// any blank is the score alone, with level 0.
HighScoreEntry entryFromLine(const std::string& line) {
    const auto first = line.find(' ');
    if (first == std::string::npos) return {numericValue(line), 0, ""};
    HighScoreEntry entry;
    entry.score = numericValue(std::string_view(line).substr(0, first));
    const auto second = line.find(' ', first + 1);
    if (second == std::string::npos) {
        entry.level = numericValue(std::string_view(line).substr(first + 1));
        return entry;
    }
    entry.level = numericValue(std::string_view(line).substr(first + 1, second - first - 1));
    entry.name = lineSafe(line.substr(second + 1, maxNameLength));
    return entry;
}

i16 soundSettingFromLine(const std::string& line) {
    return static_cast<i16>(std::clamp(roundHalfEven(numericValue(line)), -32768, 32767));
}

// The upper-cased first character, or the default key when the line gives none
// that the control set-up page allows.
char keyFromLine(const std::string& line, int k) {
    if (line.empty()) return kDefaultControlKeys[k];
    const char key = upperCase(line.front());
    return isAllowedControlKey(key) ? key : kDefaultControlKeys[k];
}

}  // namespace

const std::string& dataFilePath() {
    return dataFile.path;
}

void setDataFilePath(std::string path) {
    dataFile.path = std::move(path);
}

bool isAllowedControlKey(char key) {
    return kAllowedControlKeys.find(key) != std::string_view::npos;
}

bool fileExists(const std::string& name) {
    if (name.empty()) return false;
    if (const auto size = fileSize(name)) {
        if (*size > 0) return true;
        deleteFile(name);
        return false;
    }
    // Opening a missing file creates it; being empty, it is deleted again. Anything
    // else of that name (a directory, a FIFO, a device) is never opened or touched,
    // and where the file cannot be created nothing is left behind.
    if (fileKind(name) == FileKind::Missing && createEmptyFile(name)) deleteFile(name);
    return false;
}

void loadDataFile() {
    const auto read = readLines(dataFilePath(), kDataFileLines, kLongestLine);
    const std::vector<std::string> lines = read.value_or(std::vector<std::string>{});
    const int count = static_cast<int>(lines.size());
    // A short file keeps what it gives; the rest takes the defaults.
    for (int i = 0; i < kHighScoreCount; ++i)
        highScores[i] = i < count ? entryFromLine(lines[i]) : defaultEntry(i);
    if (kSoundLine < count) game.soundOn = soundSettingFromLine(lines[kSoundLine]);
    for (int k = 0; k < 3; ++k) {
        const int line = kFirstKeyLine + k;
        controlKeys[k] = line < count ? keyFromLine(lines[line], k) : kDefaultControlKeys[k];
    }
    dataFile.loaded = true;
}

bool dataFileLoaded() {
    return dataFile.loaded;
}

void saveDataFile() {
    std::vector<std::string> lines;
    for (const auto& entry : highScores) {
        lines.push_back(std::string(withoutLeadingBlank(numberString(entry.score))) + " " +
                        std::string(withoutLeadingBlank(numberString(entry.level))) + " " +
                        lineSafe(entry.name));
    }
    lines.push_back(numberText(game.soundOn));
    for (const char key : controlKeys) lines.emplace_back(1, key);
    // The data directory is made by the first save, not before: a game that never
    // saves leaves no trace.
    const bool saved =
        makeDirectoryFor(dataFilePath()) && writeLinesReplacing(dataFilePath(), lines);
    if (!saved) reportScoresNotKept();
}

void writeDefaultDataFile() {
    double score = kTopScore;
    double level = kTopLevel;
    std::array<int, kHighScoreCount> picked{};
    for (int i = 0; i < kHighScoreCount; ++i) {
        int name = randomBelow(kHighScoreCount);
        while (std::find(picked.begin(), picked.begin() + i, name) != picked.begin() + i)
            name = randomBelow(kHighScoreCount);
        picked[i] = name;
        highScores[i] = {score, level, std::string(kBuiltInNames[name])};
        score -= kScoreStep;
        level -= kLevelStep;
    }
    defaultControlKeys();
    saveDataFile();
}

void defaultControlKeys() {
    controlKeys = kDefaultControlKeys;
}

}  // namespace veldrox
