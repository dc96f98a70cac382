// veldrox-sim [--start-time SECONDS] [--seed N] [--max-frames N] [--record FILE] SCRIPT
// veldrox-sim --replay FILE [--speed N] [--shot PICTURE] [--shot-size WxH]
// veldrox-sim --replay-info FILE
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "flow/replay_session.h"
#include "sim/simulator.h"

namespace {

// Gives back the status for main to return, the same one that a faulty script gives, so a check
// can end with a plain return usage().
int usage() {
    std::cerr << "usage: veldrox-sim [--start-time SECONDS] [--seed N] [--max-frames N] "
                 "[--record FILE] SCRIPT\n"
                 "       veldrox-sim --replay FILE [--speed 1/4|1|4|16] [--shot FILE.ppm|FILE.bmp] "
                 "[--shot-size WxH]\n"
                 "       veldrox-sim --replay-info FILE\n";
    return veldrox::sim::ScriptError;
}

// The whole text has to be one finite number: "12" and "1e3" pass, while "", "12x", "inf" and
// "nan" do not. value is overwritten even when the answer is false.
bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value);
}

// "WIDTHxHEIGHT", each from 1 to 10000.
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "640x400" gives 640 and 400, while "640x400x2" fails because
    // "400x2" is no number.
    const auto x = text.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x).c_str(), w) ||
        !parseNumber(text.substr(x + 1).c_str(), h))
        return false;
    // Range and wholeness are checked on the doubles, before the casts: "640.5x400" stops here.
    // width and height are set only when both halves are good.
    if (w < 1 || h < 1 || w > 10000 || h > 10000 || w != std::floor(w) || h != std::floor(h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    veldrox::sim::Options options;
    veldrox::sim::ReplayRequest replay;
    bool replaying = false;
    std::string scriptPath;
    std::string infoPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        // An option that comes last, with no value after it, fails its i + 1 < argc test and falls
        // through to usage() at the end. So does a second --record, --replay, --shot, --speed or
        // --replay-info, whose target is already set.
        if ((arg == "--start-time" || arg == "--seed" || arg == "--max-frames") && i + 1 < argc) {
            if (!parseNumber(argv[++i], value)) return usage();
            if (arg == "--start-time") {
                if (value < 0 || value >= 86400) return usage();
                options.startTime = value;
            } else if (arg == "--seed") {
                options.seedGiven = true;
                options.seed = value;
            } else {
                // The cap below keeps the cast within long long, which ends near 9.2e18. A
                // fraction is cut off: 2.9 becomes 2.
                if (value < 0) return usage();
                // More frames than anyone could wait for are as good as no limit.
                options.maxFrames = static_cast<long long>(std::min(value, 1e18));
            }
        } else if (arg == "--record" && i + 1 < argc && options.recordPath.empty()) {
            options.recordPath = argv[++i];
            if (options.recordPath.empty()) return usage();
        } else if (arg == "--replay" && i + 1 < argc && !replaying) {
            // A flag of its own, as the path can be empty: --replay "" still counts as a replay
            // and is turned away below.
            replaying = true;
            replay.path = argv[++i];
        } else if (arg == "--shot" && i + 1 < argc && replay.shotPath.empty()) {
            replay.shotPath = argv[++i];
            if (!replay.shotPath.ends_with(".ppm") && !replay.shotPath.ends_with(".bmp"))
                return usage();
        } else if (arg == "--speed" && i + 1 < argc && replay.speed == 0) {
            const auto speed = veldrox::parseReplaySpeed(argv[++i]);
            if (!speed) return usage();
            replay.speed = *speed;
        } else if (arg == "--replay-info" && i + 1 < argc && infoPath.empty()) {
            infoPath = argv[++i];
            if (infoPath.empty()) return usage();
        } else if (arg == "--shot-size" && i + 1 < argc) {
            if (!parseSize(argv[++i], replay.shotWidth, replay.shotHeight)) return usage();
        } else if (scriptPath.empty() && !arg.starts_with("--")) {
            scriptPath = arg;
        } else {
            return usage();
        }
    }
    if (!infoPath.empty()) {
        // It reads the file and plays nothing: nothing else goes with it.
        if (argc != 3) return usage();
        return veldrox::printReplayInfo(infoPath, stdout, stderr, "veldrox-sim");
    }
    // 43200 and 1000000 must equal the defaults of Options: if they differed, a plain --replay
    // FILE would look like a script run and be refused.
    if (replaying) {
        // A replay holds all the program reads; nothing of a script run goes with it.
        const bool scriptOptions = !scriptPath.empty() || options.seedGiven ||
                                   !options.recordPath.empty() || options.startTime != 43200 ||
                                   options.maxFrames != 1000000;
        if (scriptOptions || replay.path.empty()) return usage();
        return veldrox::sim::replay(replay, std::cout, std::cerr);
    }
    // From here on it is a script run, which has its own shot command; the picture and speed
    // options belong to a replay.
    if (!replay.shotPath.empty() || replay.shotWidth > 0 || replay.speed > 0) return usage();
    if (scriptPath.empty()) return usage();
    std::ifstream file(scriptPath);
    if (!file) {
        std::cerr << "veldrox-sim: cannot read " << scriptPath << "\n";
        return veldrox::sim::ScriptError;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // getline leaves the carriage return of a Windows line end. Blank lines stay in the list,
        // since run() numbers lines by their place in it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return veldrox::sim::run(options, lines, std::cout);
}
