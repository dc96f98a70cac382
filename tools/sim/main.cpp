// veldrox-sim [--start-time SECONDS] [--seed N] [--max-frames N] SCRIPT
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sim/simulator.h"

namespace {

int usage() {
    std::cerr << "usage: veldrox-sim [--start-time SECONDS] [--seed N] [--max-frames N] SCRIPT\n";
    return veldrox::sim::ScriptError;
}

bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

}  // namespace

int main(int argc, char** argv) {
    veldrox::sim::Options options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        if ((arg == "--start-time" || arg == "--seed" || arg == "--max-frames") && i + 1 < argc) {
            if (!parseNumber(argv[++i], value)) return usage();
            if (arg == "--start-time") {
                if (value < 0 || value >= 86400) return usage();
                options.startTime = value;
            } else if (arg == "--seed") {
                options.seedGiven = true;
                options.seed = value;
            } else {
                if (value < 0) return usage();
                // More frames than anyone could wait for are as good as no limit.
                options.maxFrames = static_cast<long long>(std::min(value, 1e18));
            }
        } else if (scriptPath.empty() && !arg.starts_with("--")) {
            scriptPath = arg;
        } else {
            return usage();
        }
    }
    if (scriptPath.empty()) return usage();
    std::ifstream file(scriptPath);
    if (!file) {
        std::cerr << "veldrox-sim: cannot read " << scriptPath << "\n";
        return veldrox::sim::ScriptError;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return veldrox::sim::run(options, lines, std::cout);
}
