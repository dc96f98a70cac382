/*
 * Turns the program's arguments into a CommandLine value that later steps act on. Parsing prints
 * nothing and touches no file: it records an action, a directory or a problem.
 * answerWithoutPlaying then does the printing and gives an exit status, or gives nothing when play
 * should start, and placeDataFile turns the directory into the data file's path.
 */
#include "shell/command_line.h"

#include <vector>

#include "platform/data_location.h"
#include "platform/version.h"
#include "shell/world/data_file.h"

namespace veldrox {
namespace {

constexpr std::string_view kDataDirectoryOption = "--data-dir";

// Builds a fresh value, so a directory accepted earlier in the same command line is dropped.
CommandLine refused(std::string problem) {
    CommandLine refusal;
    refusal.action = CommandLine::Action::Refuse;
    refusal.problem = std::move(problem);
    return refusal;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine commandLine;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::optional<std::string_view> directory;
        // Help and version end the parse at once: "--help --bogus" shows the help, while "--bogus
        // --help" is refused.
        if (argument == "--help") {
            commandLine.action = CommandLine::Action::ShowHelp;
            return commandLine;
        } else if (argument == "--version") {
            commandLine.action = CommandLine::Action::ShowVersion;
            return commandLine;
        } else if (argument == kDataDirectoryOption) {
            if (i + 1 == arguments.size()) return refused("--data-dir needs a directory");
            // Steps over the directory, so the loop does not read it as an option of its own.
            directory = arguments[++i];
        } else if (argument.starts_with("--data-dir=")) {
            // Cuts the 10 characters of the option and the "=". A bare "--data-dir=" leaves an
            // empty text, which is refused below.
            directory = argument.substr(kDataDirectoryOption.size() + 1);
        } else {
            return refused("unknown argument '" + std::string(argument) + "'");
        }
        if (directory->empty()) return refused("--data-dir needs a directory");
        if (commandLine.dataDirectory) return refused("--data-dir is given twice");
        commandLine.dataDirectory = std::string(*directory);
    }
    return commandLine;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parseCommandLine(arguments);
}

std::string usageText() {
    return "usage: veldrox [--data-dir DIR]\n"
           "       veldrox --help | --version\n"
           "\n"
           "Plays VELDROX in a window.\n"
           "\n"
           "  --data-dir DIR  keep the high scores and settings (VELDROX.DAT) in DIR\n"
           "  --help          show this text\n"
           "  --version       show the version\n"
           "\n"
           "Without --data-dir, a VELDROX.DAT in the current directory is used; otherwise\n"
           "the file lives in $XDG_DATA_HOME/veldrox (~/.local/share/veldrox).\n";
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
            // The length is passed along, so the version text needs no closing zero.
            std::fprintf(out, "veldrox %.*s\n", static_cast<int>(programVersion().size()),
                         programVersion().data());
            return 0;
        case CommandLine::Action::Refuse:
            std::fprintf(err, "veldrox: %s\n%s", commandLine.problem.c_str(), usageText().c_str());
            return kUsageStatus;
    }
    // Reached only by a value outside the enum, since each named action returns above.
    return kUsageStatus;
}

void placeDataFile(const CommandLine& commandLine) {
    setDataFilePath(chooseDataFilePath(dataLocationInputs(commandLine.dataDirectory, kDataFileName),
                                       kDataFileName));
}

}  // namespace veldrox
