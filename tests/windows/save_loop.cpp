// veldrox_save_loop FILE NAME COUNT: saves a table of 14 lines into FILE COUNT times
// through the data file's own replacement, each line naming NAME and the save's
// number, so that a file cut off, mixed from two tables or from two copies shows.
// Ends with status 1 at the first save that fails.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/files.h"

namespace {

constexpr int kLines = 14;

std::vector<std::string> tableOf(const std::string& name, long save) {
    std::vector<std::string> lines;
    for (int line = 0; line < kLines; ++line)
        lines.push_back(name + " " + std::to_string(save) + " " + std::to_string(line));
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: veldrox_save_loop FILE NAME COUNT\n");
        return 2;
    }
    const std::string file = argv[1];
    const std::string name = argv[2];
    const long count = std::strtol(argv[3], nullptr, 10);
    for (long save = 0; save < count; ++save) {
        if (!veldrox::writeLinesReplacing(file, tableOf(name, save))) {
            std::fprintf(stderr, "%s: save %ld of %s failed\n", name.c_str(), save, file.c_str());
            return 1;
        }
    }
    std::printf("%s: %ld saves\n", name.c_str(), count);
    return 0;
}
