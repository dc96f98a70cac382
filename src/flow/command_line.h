#pragma once
// The game's command line: what a player may ask of it before it opens its window.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veldrox {

struct CommandLine {
    enum class Action {
        Play,            // open the window and play
        ShowHelp,        // -h, --help: the usage on stdout
        ShowVersion,     // -v, --version
        ShowReplayInfo,  // --replay-info FILE: what the replay is, without playing it
        Refuse,          // anything else: the problem and the usage on stderr, status 2
    };
    Action action = Action::Play;
    std::optional<std::string> dataDirectory;   // --data-dir DIR (or --data-dir=DIR)
    std::optional<std::string> recordFile;      // --record FILE: play, and record the game
    std::optional<std::string> replayFile;      // --replay FILE: play a recorded game back
    std::optional<std::string> speedText;       // --speed N, with --replay
    double replaySpeed = 1;                     // what speedText says (kSpeeds)
    std::optional<std::string> replayInfoFile;  // --replay-info FILE
    std::string problem;                        // what was wrong, for Refuse
};

// The exit status for a command line the game does not understand.
inline constexpr int kUsageStatus = 2;

// The arguments after the program's name.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);
CommandLine parseCommandLine(int argc, const char* const* argv);

std::string usageText();

// Carries out what the command line asks instead of playing, writing to out or err,
// and gives the exit status; nothing when the game is to be played.
std::optional<int> answerWithoutPlaying(const CommandLine& commandLine, std::FILE* out,
                                        std::FILE* err);

// Points the data file at its place for this run: the --data-dir, or else the user's
// data directory. Gives a note for the player when the current directory holds a data
// file that is not used (empty when there is nothing to say).
std::string placeDataFile(const CommandLine& commandLine);

}  // namespace veldrox
