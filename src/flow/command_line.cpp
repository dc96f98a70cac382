/*
 * Turns the program's arguments into a CommandLine, answers the ones that need no game, and
 * settles where the data file lies. Parsing goes once from left to right, driven by a table of the
 * options that take a value, and checks how options combine only afterwards, when all have been
 * read. A bad argument gives a fresh CommandLine that holds just the refusal, so nothing parsed
 * before it survives. The answering and the placing of the data file then work from that result
 * alone.
 */
#include "flow/command_line.h"

#include <vector>

#include "base/data_location.h"
#include "base/version.h"
#include "flow/replay_session.h"
#include "world/data_file.h"
#include "world/flow_state.h"

namespace veldrox {
namespace {

// The options that take a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    std::string_view name;
    std::string_view needs;  // what the value is, for the refusal
    // Points at the CommandLine field that receives the value, so one loop serves the whole table.
    // A field already set also shows that the option was given before.
    std::optional<std::string> CommandLine::*value;
};
constexpr ValueOption kValueOptions[] = {
    {"--data-dir", "a directory", &CommandLine::dataDirectory},
    {"--record", "a file", &CommandLine::recordFile},
    {"--replay", "a file", &CommandLine::replayFile},
    {"--speed", "a speed", &CommandLine::speedText},
    {"--replay-info", "a file", &CommandLine::replayInfoFile},
};

CommandLine refused(std::string problem) {
    CommandLine refusal;
    refusal.action = CommandLine::Action::Refuse;
    refusal.problem = std::move(problem);
    return refusal;
}

// Where the data file lives without --data-dir, in the system's own words.
#ifdef _WIN32
constexpr const char* kDataPlace = "%APPDATA%\\VELDROX";
#else
constexpr const char* kDataPlace = "$XDG_DATA_HOME/veldrox\n(~/.local/share/veldrox)";
#endif

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine commandLine;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help and version end the parse at once: what follows them is not looked at, but a bad
        // argument before them has already been refused.
        if (argument == "--help" || argument == "-h") {
            commandLine.action = CommandLine::Action::ShowHelp;
            return commandLine;
        }
        if (argument == "--version" || argument == "-v") {
            commandLine.action = CommandLine::Action::ShowVersion;
            return commandLine;
        }
        const ValueOption* option = nullptr;
        std::optional<std::string_view> value;
        for (const ValueOption& candidate : kValueOptions) {
            if (argument == candidate.name) {
                option = &candidate;
                // The next argument is taken as it stands, even if it begins with dashes, and the
                // step of i keeps the outer loop from reading it again. With no argument left,
                // value stays unset and is refused below.
                if (i + 1 < arguments.size()) value = arguments[++i];
            } else if (argument.starts_with(candidate.name) &&
                       argument.substr(candidate.name.size()).starts_with("=")) {
                // The "=" must follow the name directly, because --replay also begins
                // --replay-info: "--replay=a" gives "a", while "--replay-info=a" fails against
                // --replay and matches its own entry.
                option = &candidate;
                value = argument.substr(candidate.name.size() + 1);
            }
        }
        if (option == nullptr) return refused("unknown argument '" + std::string(argument) + "'");
        const std::string name(option->name);
        // Covers a missing value, as in a final "--record", and an empty one, as in "--record=".
        if (!value || value->empty()) return refused(name + " needs " + std::string(option->needs));
        if (commandLine.*(option->value)) return refused(name + " is given twice");
        commandLine.*(option->value) = std::string(*value);
    }
    if (commandLine.recordFile && commandLine.replayFile)
        return refused("--record and --replay cannot be given together");
    if (commandLine.speedText) {
        // Checked after the loop so that --speed may stand before --replay.
        if (!commandLine.replayFile) return refused("--speed goes with --replay");
        const auto speed = parseReplaySpeed(*commandLine.speedText);
        if (!speed) return refused("--speed is 1/4, 1, 4 or 16");
        commandLine.replaySpeed = *speed;
    }
    if (commandLine.replayInfoFile) {
        if (arguments.size() != 2) return refused("--replay-info goes alone");
        commandLine.action = CommandLine::Action::ShowReplayInfo;
    }
    return commandLine;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to pass over the program's name. The views point into argv; the parser copies
    // the values it keeps.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parseCommandLine(arguments);
}

// The fixed text stops at "lives in" so that kDataPlace can finish the sentence for the system the
// program is built for.
std::string usageText() {
    return std::string(
               "usage: veldrox [--data-dir DIR] [--record FILE]\n"
               "       veldrox --replay FILE [--speed 1/4|1|4|16]\n"
               "       veldrox --replay-info FILE\n"
               "       veldrox -h | --help | -v | --version\n"
               "\n"
               "Plays VELDROX in a window.\n"
               "\n"
               "  --data-dir DIR  keep the high scores and settings (VELDROX.DAT) in DIR\n"
               "  --record FILE   play as usual, and record the game into FILE as it goes\n"
               "  --replay FILE   play a recorded game back (Esc or closing the window stops it;\n"
               "                  Space pauses, . steps a frame, 1-4 play at 1/4x 1x 4x 16x)\n"
               "  --speed N       start the replay at N times its speed: 1/4, 1, 4 or 16\n"
               "  --replay-info FILE  say what a replay is (version, date, frames, length,\n"
               "                  data file, final state) without playing it\n"
               "  -h, --help      show this text\n"
               "  -v, --version   show the version\n"
               "\n"
               "Without --data-dir the file lives in ") +
           kDataPlace + "; --data-dir . keeps it in the current directory.\n";
}

std::optional<int> answerWithoutPlaying(const CommandLine& commandLine, std::FILE* out,
                                        std::FILE* err) {
    switch (commandLine.action) {
        case CommandLine::Action::Play:
            return std::nullopt;
        case CommandLine::Action::ShowHelp:
            std::fputs(usageText().c_str(), out);
            return 0;
        case CommandLine::Action::ShowVersion:
            // A string_view need not end in a null, so its length goes along as the precision.
            std::fprintf(out, "veldrox %.*s\n", static_cast<int>(programVersion().size()),
                         programVersion().data());
            return 0;
        case CommandLine::Action::ShowReplayInfo:
            return printReplayInfo(*commandLine.replayInfoFile, out, err, "veldrox");
        case CommandLine::Action::Refuse:
            std::fprintf(err, "veldrox: %s\n%s", commandLine.problem.c_str(), usageText().c_str());
            return kUsageStatus;
    }
    // Each listed action returns above; this answers a value outside the enum.
    return kUsageStatus;
}

std::string placeDataFile(const CommandLine& commandLine) {
    const std::string path =
        chooseDataFilePath(dataLocationInputs(commandLine.dataDirectory), kDataFileName);
    setDataFilePath(path);
    // A directory named on the command line is the player's own choice.
    return commandLine.dataDirectory ? std::string() : strayDataFileNote(kDataFileName, path);
}

}  // namespace veldrox
