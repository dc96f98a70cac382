/*
 * Runs scenario scripts through sim::run and picks values out of the text they print. A script
 * file is read into lines first, and those lines then run in a fresh temporary directory, which
 * the result names so that a test can look at the files left there. The output helpers work on
 * plain text and need no run.
 */
#include "support/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace veldrox {
namespace {

std::string freshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veldrox-scenario-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards; on failure the
    // current directory serves instead.
    if (::mkdtemp(pattern.data()) == nullptr) return ".";
    return pattern;
}

}  // namespace

sim::Options seeded(double seed) {
    sim::Options options;
    options.seedGiven = true;
    options.seed = seed;
    return options;
}

ScenarioRun runScenarioLines(const std::vector<std::string>& lines, const sim::Options& options) {
    ScenarioRun run;
    run.directory = freshDirectory();
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back after the run.
    std::filesystem::current_path(run.directory);
    std::ostringstream out;
    run.status = sim::run(options, lines, out);
    run.output = out.str();
    std::filesystem::current_path(previous);
    return run;
}

ScenarioRun runScenarioFile(const std::string& name, const sim::Options& options) {
    std::ifstream file(std::string(VELDROX_SCENARIO_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // An empty script is reported like an unreadable one, with status -1 and no directory.
    if (lines.empty()) return ScenarioRun{-1, "cannot read scenario " + name, ""};
    return runScenarioLines(lines, options);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> outputLines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

std::string stateValue(const std::string& stateLine, const std::string& name) {
    std::istringstream in(stateLine);
    // The "=" is part of the match, so asking for "ball" in "balls=3 ball=2" gives "2".
    for (std::string word; in >> word;)
        if (word.rfind(name + "=", 0) == 0) return word.substr(name.size() + 1);
    return "";
}

}  // namespace veldrox
