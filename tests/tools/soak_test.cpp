// The soak: random input scripts through the simulator program (in the sanitizer
// build, its sanitized self) from a few start times, midnight among them. Every
// run ends with status 0 and says nothing on stderr (so no sanitizer report), and
// the game's clock keeps pace with the frames all the way.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/machine.h"
#include "support/scenario.h"

namespace veldrox {
namespace {

constexpr long long kFramesPerSoak = 25000;
// The clock moves in ticks; a reading may lag its frame's time by one tick and a frame.
constexpr double kClockSlack = 1.0 / kTicksPerSecond + kFrameSeconds;
constexpr double kDay = 86400;

const std::array<const char*, 4> kCodes = {"QUBLIMPAZO", "ZAPH", "DRESBATOLIX", "WOPLENSKAY"};
// The keys that act with the cheat keys switched on, and a few that do nothing.
constexpr std::string_view kCheatKeys = "1234569)0!@#$%^&";
const std::array<const char*, 8> kNamedKeys = {"F2", "F5",        "SPACE", "ENTER",
                                               "F2", "BACKSPACE", "LEFT",  "DELETE"};

// A random script of about `frames` frames of play: the pointer anywhere (off the
// screen too), both buttons, Esc now and then, F2, F5, Space, letters, the typed
// codes and the cheat keys, a lost focus now and then, with a `state` every so often.
std::vector<std::string> randomScript(std::mt19937& random, long long frames) {
    std::vector<std::string> script;
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    long long planned = 0, sinceState = 0;
    while (planned < frames) {
        const int pick = below(100);
        std::string line;
        int takes = 0;
        if (pick < 30) {
            // Mostly over the playfield, sometimes far outside the screen.
            const bool wild = below(5) == 0;
            line = "move " + std::to_string(wild ? below(1200) - 300 : below(520)) + " " +
                   std::to_string(wild ? below(800) - 200 : below(350));
        } else if (pick < 42) {
            line = std::string(below(2)   ? "click "
                               : below(2) ? "press "
                                          : "release ") +
                   (below(3) ? "left" : "right");
            takes = line.starts_with("click") ? 4 : 0;
        } else if (pick < 44) {
            line = "key ESC";
        } else if (pick < 56) {
            line = std::string("key ") + kNamedKeys[below(kNamedKeys.size())];
        } else if (pick < 64) {
            line = std::string("key ") + static_cast<char>((below(2) ? 'a' : 'A') + below(26));
        } else if (pick < 70) {
            line = std::string("key ") + kCheatKeys[below(kCheatKeys.size())];
        } else if (pick < 71) {
            line = "focus-lost";
        } else if (pick < 74) {
            std::string code = kCodes[below(kCodes.size())];
            if (below(2))
                for (char& c : code) c = static_cast<char>(c - 'A' + 'a');
            line = "type " + code;
            takes = static_cast<int>(code.size());
        } else {
            takes = below(8) == 0 ? 60 + below(600) : 1 + below(40);
            line = "wait " + std::to_string(takes);
        }
        script.push_back(line);
        planned += takes;
        sinceState += takes;
        if (sinceState >= 500) {
            script.emplace_back("state");
            sinceState = 0;
        }
    }
    script.emplace_back("state");
    return script;
}

struct SoakCase {
    unsigned seed;
    double startTime;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

// Seconds from `a` forward to `b` on a clock that goes round once a day.
double aheadOnTheDay(double a, double b) {
    return std::fmod(b - a + 1.5 * kDay, kDay) - 0.5 * kDay;
}

TEST_P(Soak, RandomInputRunsCleanAndTheClockKeepsPace) {
    const SoakCase c = GetParam();
    std::mt19937 random(c.seed);
    std::string directory =
        (std::filesystem::temp_directory_path() / "veldrox-soak-XXXXXX").string();
    ASSERT_NE(::mkdtemp(directory.data()), nullptr);
    long long framesRun = 0;
    int runs = 0;
    // Where the program was at each `state`, and the highest level reached.
    std::map<std::string, int> places;
    int highestLevel = 0;
    // The program ends when Esc meets the main menu; another run then takes over.
    while (framesRun < kFramesPerSoak) {
        ++runs;
        const auto script = randomScript(random, kFramesPerSoak - framesRun);
        std::ofstream file(directory + "/soak.sim");
        for (const auto& line : script) file << line << "\n";
        file.close();
        const std::string arguments = "--seed " + std::to_string(c.seed * 1000 + runs) +
                                      " --start-time " + std::to_string(c.startTime) +
                                      " --max-frames " + std::to_string(2 * kFramesPerSoak);
        const std::string command = "cd '" + directory + "' && '" VELDROX_SIM_PATH "' " +
                                    arguments + " soak.sim > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        const std::string out = readFileBytes(directory + "/out.txt");
        const std::string errors = readFileBytes(directory + "/err.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "run " << runs << " ended with " << status << "\n"
            << errors << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
        ASSERT_EQ(errors, "") << "run " << runs;
        long long lastFrame = 0;
        for (const auto& state : outputLines(out, "state ")) {
            const long long frame = std::stoll(stateValue(state, "frame"));
            const double seconds = std::stod(stateValue(state, "seconds"));
            const double due = std::fmod(c.startTime + frame * kFrameSeconds, kDay);
            ASSERT_LE(std::abs(aheadOnTheDay(due, seconds)), kClockSlack)
                << "run " << runs << " at frame " << frame << ": " << seconds << " for " << due;
            ASSERT_GE(frame, lastFrame);
            lastFrame = frame;
            places[stateValue(state, "where")] += 1;
            highestLevel = std::max(highestLevel, std::stoi(stateValue(state, "level")));
        }
        // A run that ended before its first `state` still ran its start-up.
        framesRun += std::max(lastFrame, 100LL);
    }
    std::filesystem::remove_all(directory);
    std::string seen;
    for (const auto& [place, count] : places) seen += " " + place + "=" + std::to_string(count);
    std::printf("soak seed %u from %.1f s: %lld frames in %d runs, up to level %d; states at%s\n",
                c.seed, c.startTime, framesRun, runs, highestLevel, seen.c_str());
}

INSTANTIATE_TEST_SUITE_P(SeedsAndStartTimes, Soak,
                         ::testing::Values(SoakCase{1, 43200}, SoakCase{2, 86390},
                                           SoakCase{3, 86399.9}, SoakCase{4, 3600}));

}  // namespace
}  // namespace veldrox
