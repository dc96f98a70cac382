// Any bytes as the data file: the start-up reads whatever they give into a sane
// table, and what it saves loads and saves again to the very same bytes.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "world/data_file.h"
#include "world/world.h"

namespace {

using namespace veldrox;

std::string fileBytes() {
    std::ifstream file(kDataFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool breaksLine(char c) {
    return c == '\0' || c == '\r' || c == '\n' || c == '\x1a';
}

void checkLoaded() {
    for (const auto& entry : highScores) {
        if (!std::isfinite(entry.score) || std::abs(entry.score) > 1e15) fuzz::fault("score");
        if (!std::isfinite(entry.level) || std::abs(entry.level) > 1e15) fuzz::fault("level");
        if (entry.name.size() > maxNameLength) fuzz::fault("name longer than 32");
        for (const char c : entry.name)
            if (breaksLine(c)) fuzz::fault("a name holds a byte that breaks its line");
    }
    for (const char key : controlKeys)
        if (!isAllowedControlKey(key)) fuzz::fault("a key the control set-up page does not allow");
}

// Fourteen lines, each ended by CR LF and holding no other line end.
void checkSaved(const std::string& bytes) {
    int lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') fuzz::fault("CR without LF");
            ++lines;
            ++i;
        } else if (bytes[i] == '\n') {
            fuzz::fault("LF without CR");
        }
    }
    if (lines != 14 || bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n")
        fuzz::fault("the saved file is not fourteen lines");
}

// The start-up's steps with the file, then a save.
std::string startUpAndSave() {
    // What the data file holds in memory, as at program start.
    highScores = HighScoreTable{};
    controlKeys = kDefaultControlKeys;
    world.dataFile = DataFileState{};
    game.soundOn = 1;
    if (!fileExists(kDataFileName)) writeDefaultDataFile();
    loadDataFile();
    checkLoaded();
    saveDataFile();
    return fileBytes();
}

std::unique_ptr<HeadlessHost> program;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::workInOwnDirectory();
    program = fuzz::freshProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(kDataFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string first = startUpAndSave();
    checkSaved(first);
    const std::string second = startUpAndSave();
    if (second != first) fuzz::fault("load, save, load, save gave other bytes the second time");
    return 0;
}
