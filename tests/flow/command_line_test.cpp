/*
 * Checks how the command line becomes an action and a place for the data file. Two tables compare
 * the parser's and the path chooser's results with expected values, and answerTo collects what
 * answerWithoutPlaying prints on each stream. The DataFilePlace tests go through the whole
 * program: SetUp points the environment into a scratch directory, placeDataFile acts on the parsed
 * arguments, then resetProgram and runProgram follow, and a frame handler leaves at the main menu.
 * The data file path and the environment belong to the whole process, so TearDown puts them back
 * for the tests that follow.
 */
#include "flow/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "base/data_location.h"
#include "flow/main_flow.h"
#include "machine/input_events.h"
#include "support/fresh_program.h"
#include "support/scratch_directory.h"
#include "world/data_file.h"
#include "world/flow_state.h"
#include "world/where.h"

namespace veldrox {
namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;

CommandLine parsed(std::vector<std::string_view> arguments) {
    return parseCommandLine(arguments);
}

TEST(CommandLine, ArgumentsTable) {
    // The three optional columns and the speed are compared for Play alone. A row that ends early
    // expects no recording, no replay and a speed of 1.
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::optional<std::string> dataDirectory;
        std::optional<std::string> recordFile = std::nullopt;
        std::optional<std::string> replayFile = std::nullopt;
        double speed = 1;
    };
    // The word after an option is its value even when it looks like an option itself, so
    // --data-dir --help plays with a directory named "--help" and shows no help. A missing or
    // empty value, a repeated option, a stray word or a longer name such as --versions is refused.
    // Speed needs a replay to act on: --speed 4 alone or beside --record is refused.
    const Case cases[] = {
        {{}, Action::Play, std::nullopt},
        {{"--help"}, Action::ShowHelp, std::nullopt},
        {{"--version"}, Action::ShowVersion, std::nullopt},
        {{"--data-dir", "saves"}, Action::Play, "saves"},
        {{"--data-dir=/tmp/x y"}, Action::Play, "/tmp/x y"},
        {{"--data-dir", "--help"}, Action::Play, "--help"},
        {{"--data-dir"}, Action::Refuse, std::nullopt},
        {{"--data-dir="}, Action::Refuse, std::nullopt},
        {{"--data-dir", ""}, Action::Refuse, std::nullopt},
        {{"--data-dir", "a", "--data-dir", "b"}, Action::Refuse, std::nullopt},
        {{"-h"}, Action::ShowHelp, std::nullopt},
        {{"-v"}, Action::ShowVersion, std::nullopt},
        {{"-x"}, Action::Refuse, std::nullopt},
        {{"--versions"}, Action::Refuse, std::nullopt},
        {{"VELDROX.DAT"}, Action::Refuse, std::nullopt},
        {{""}, Action::Refuse, std::nullopt},
        {{"--data-dir", "d", "extra"}, Action::Refuse, std::nullopt},
        {{"--record", "game.vdr"}, Action::Play, std::nullopt, "game.vdr"},
        {{"--record=my game.vdr", "--data-dir", "d"}, Action::Play, "d", "my game.vdr"},
        {{"--replay", "game.vdr"}, Action::Play, std::nullopt, std::nullopt, "game.vdr"},
        {{"--replay=/tmp/g.vdr"}, Action::Play, std::nullopt, std::nullopt, "/tmp/g.vdr"},
        {{"--replay", "--record"}, Action::Play, std::nullopt, std::nullopt, "--record"},
        {{"--record"}, Action::Refuse, std::nullopt},
        {{"--replay="}, Action::Refuse, std::nullopt},
        {{"--record", "a", "--record", "b"}, Action::Refuse, std::nullopt},
        {{"--record", "a", "--replay", "b"}, Action::Refuse, std::nullopt},
        {{"--recording", "a"}, Action::Refuse, std::nullopt},
        {{"--replayx=a"}, Action::Refuse, std::nullopt},
        {{"--replay", "g", "--speed", "16"}, Action::Play, std::nullopt, std::nullopt, "g", 16},
        {{"--speed=1/4", "--replay", "g"}, Action::Play, std::nullopt, std::nullopt, "g", 0.25},
        {{"--replay", "g", "--speed", "0.25"}, Action::Play, std::nullopt, std::nullopt, "g", 0.25},
        {{"--replay", "g", "--speed", "1"}, Action::Play, std::nullopt, std::nullopt, "g", 1},
        {{"--replay", "g", "--speed", "3"}, Action::Refuse, std::nullopt},
        {{"--replay", "g", "--speed", "0"}, Action::Refuse, std::nullopt},
        {{"--replay", "g", "--speed", "4x"}, Action::Refuse, std::nullopt},
        {{"--speed", "4"}, Action::Refuse, std::nullopt},
        {{"--record", "a", "--speed", "4"}, Action::Refuse, std::nullopt},
        {{"--replay-info", "g"}, Action::ShowReplayInfo, std::nullopt},
        {{"--replay-info", "g", "--replay", "h"}, Action::Refuse, std::nullopt},
        {{"--replay-info"}, Action::Refuse, std::nullopt},
    };
    for (const auto& c : cases) {
        const CommandLine line = parsed(c.arguments);
        std::string shown;
        // Brackets make empty arguments and spaces visible in a failure: --data-dir with an empty
        // value shows as [--data-dir][].
        for (const auto a : c.arguments) shown += "[" + std::string(a) + "]";
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == Action::Play) {
            EXPECT_EQ(line.dataDirectory, c.dataDirectory) << shown;
            EXPECT_EQ(line.recordFile, c.recordFile) << shown;
            EXPECT_EQ(line.replayFile, c.replayFile) << shown;
            // Exact comparison of doubles works here because 16, 1 and 0.25 have exact binary
            // forms, so 1/4 and 0.25 must give the same value.
            EXPECT_EQ(line.replaySpeed, c.speed) << shown;
        }
        if (c.action == Action::Refuse) {
            // The wording is left open here; a refusal must only give some reason.
            EXPECT_FALSE(line.problem.empty()) << shown;
        }
    }
}

// What answerWithoutPlaying wrote to each stream, and the status it gave.
struct Answer {
    // Empty when there is nothing to answer and the program should go on to play.
    std::optional<int> status;
    std::string out, err;
};

// Reads back everything written to the stream, then closes it, so each file can be passed here
// once. The rewind is required between writing and reading the same stream, and it also goes back
// to the first byte. The character is held in an int so that a 0xFF byte is not taken for EOF.
std::string contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

Answer answerTo(std::vector<std::string_view> arguments) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Answer answer;
    answer.status = answerWithoutPlaying(parsed(std::move(arguments)), out, err);
    answer.out = contents(out);
    answer.err = contents(err);
    return answer;
}

TEST(CommandLine, HelpVersionAndRefusalSayWhatTheyShouldWhere) {
    const Answer help = answerTo({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, usageText());
    EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos);
    EXPECT_NE(help.out.find("--record FILE"), std::string::npos);
    EXPECT_NE(help.out.find("--replay FILE"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Answer version = answerTo({"--version"});
    EXPECT_EQ(version.status, 0);
    // The macro must expand to a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.out, "veldrox " VELDROX_TEST_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const Answer refusal = answerTo({"--fullscreen"});
    EXPECT_EQ(refusal.status, kUsageStatus);
    EXPECT_EQ(refusal.out, "");
    // Usage follows the complaint on stderr, and stdout stays empty, so a script that reads the
    // output gets nothing it could mistake for a result.
    EXPECT_EQ(refusal.err, "veldrox: unknown argument '--fullscreen'\n" + usageText());

    // Arguments that lead to play give no status at all, which differs from a status of 0.
    EXPECT_EQ(answerTo({}).status, std::nullopt);
    EXPECT_EQ(answerTo({"--data-dir", "x"}).status, std::nullopt);
}

// The inputs stand in the order --data-dir, XDG_DATA_HOME, HOME, APPDATA. A directory named on the
// command line wins and holds the file directly, as saves/VELDROX.DAT, while the others get a
// subdirectory of the game's own, as /x/veldrox/VELDROX.DAT. A trailing slash is not doubled, and
// with nothing to go by the bare file name is left, relative to the current directory.
TEST(DataLocation, ChoiceTable) {
    struct Case {
        DataLocationInputs inputs;
        std::string path;
    };
    const Case cases[] = {
        {{std::nullopt, "/x", "/home/p"}, "/x/veldrox/VELDROX.DAT"},
        {{std::nullopt, "/x/", "/home/p"}, "/x/veldrox/VELDROX.DAT"},
        {{std::nullopt, "", "/home/p"}, "/home/p/.local/share/veldrox/VELDROX.DAT"},
        // A relative XDG_DATA_HOME is no place to keep anything.
        {{std::nullopt, "data", "/home/p/"}, "/home/p/.local/share/veldrox/VELDROX.DAT"},
        {{std::nullopt, "", ""}, "VELDROX.DAT"},
        {{"saves", "/x", "/home/p"}, "saves/VELDROX.DAT"},
        {{"/d/", "/x", "/home/p"}, "/d/VELDROX.DAT"},
        // Windows: %APPDATA%\VELDROX, unless --data-dir says otherwise.
        {{std::nullopt, "", "", "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming"},
         "C:\\Users\\Zo\xC3\xAB\\AppData\\Roaming\\VELDROX\\VELDROX.DAT"},
        {{"D:\\saves", "", "", "C:\\AppData"}, "D:\\saves/VELDROX.DAT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDataFilePath(c.inputs, kDataFileName), c.path) << c.path;
}

// The program's own start-up, in a scratch directory of its own with XDG_DATA_HOME
// and HOME pointed into it: the command line places the data file, then the
// program runs to its main menu and leaves it.
class DataFilePlace : public FreshProgram {
  protected:
    // The program starts in "start", so a relative VELDROX.DAT lands apart from the xdg and home
    // directories. Those two are not created here, which leaves it to the program to make them.
    void SetUp() override {
        FreshProgram::SetUp();
        scratch_.emplace("veldrox-place");
        root_ = scratch_->path();
        fs::create_directories(root_ / "start");
        fs::current_path(root_ / "start");
        // Both variables must be saved before the setenv calls below, or TearDown would restore
        // the scratch paths instead of the user's own.
        keepVariable("XDG_DATA_HOME");
        keepVariable("HOME");
        ::setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
        ::setenv("HOME", (root_ / "home").c_str(), 1);
    }
    void TearDown() override {
        setDataFilePath(kDataFileName);
        for (const auto& [name, value] : kept_) {
            // A variable that was unset is removed again, because setting it to an empty string
            // would not be the same state.
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        scratch_.reset();
    }
    // Copies the value at once, since the pointer from getenv may stop being valid when the
    // variable is changed.
    void keepVariable(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    // Starts the program as the game does with these arguments, and leaves it at
    // the main menu; gives what it said on stderr.
    std::string startAndQuit(std::vector<std::string_view> arguments) {
        const CommandLine line = parsed(std::move(arguments));
        EXPECT_EQ(line.action, Action::Play);
        // The file is placed before the program is reset and run, so that the run uses the chosen
        // path. It also comes before stderr is captured, which keeps the note apart from what the
        // run itself prints.
        note_ = placeDataFile(line);
        resetProgram(host);
        // Esc is typed on each frame spent in the menu, so the program leaves whichever frame it
        // gets there.
        host.onFrame = [] {
            if (std::string(whereNow) == "runMenu") hostTypeCharacter(27);
        };
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runProgram(), 0);
        return ::testing::internal::GetCapturedStderr();
    }
    // Binary mode keeps the \r\n line ends as they are on disk. A file that cannot be opened gives
    // an empty string, so a comparison fails instead of throwing.
    static std::string bytesOf(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // A table no default looks like: the scores of a player who has played.
    static std::string playedTable() {
        // Ten rows run from "900 2 Played" down to "891 2 Played". The name is the marker the
        // tests look for in highScores to tell whether this file was loaded.
        std::string table;
        for (int i = 0; i < 10; ++i) table += std::to_string(900 - i) + " 2 Played\r\n";
        return table + " 0 \r\nR\r\nT\r\nM\r\n";
    }

    std::optional<ScratchDirectory> scratch_;
    fs::path root_;
    std::string note_;  // what placing the data file had to say
    // An empty second member records that the variable was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(DataFilePlace, AFileLeftInTheCurrentDirectoryIsNeverUsedAndIsNamedInANote) {
    // The simulator keeps its file in the directory it runs in, as a developer's run
    // in the game's own folder does.
    std::ofstream("VELDROX.DAT", std::ios::binary) << playedTable();
    EXPECT_EQ(startAndQuit({}), "");
    const fs::path used = root_ / "xdg" / "veldrox" / "VELDROX.DAT";
    // These twelve characters open the default table, which shows that the file was newly made and
    // not copied from the one in the current directory.
    EXPECT_EQ(bytesOf(used).substr(0, 12), "1000000 100 ");
    EXPECT_EQ(bytesOf("VELDROX.DAT"), playedTable());
    EXPECT_NE(highScores[0].name, "Played");
    EXPECT_EQ(note_,
              "veldrox: the VELDROX.DAT in this directory is not used; the scores are "
              "kept in " +
                  used.string() + " (start the game with --data-dir . to play with the one here)");
    // Asked for by name, the file here is the one used, and there is nothing to say.
    EXPECT_EQ(startAndQuit({"--data-dir", "."}), "");
    EXPECT_EQ(highScores[0].name, "Played");
    EXPECT_EQ(note_, "");
}

TEST_F(DataFilePlace, WithoutOneTheFileIsMadeInTheDataDirectory) {
    EXPECT_EQ(startAndQuit({}), "");
    EXPECT_EQ(note_, "");
    const fs::path made = root_ / "xdg" / "veldrox" / "VELDROX.DAT";
    EXPECT_EQ(bytesOf(made).substr(0, 12), "1000000 100 ");
    EXPECT_FALSE(fs::exists("VELDROX.DAT"));
    // The directory is private to its owner. The mask drops bits outside the usual nine, such as a
    // set-group-ID bit inherited from the parent directory.
    EXPECT_EQ(fs::status(made.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // The next start finds the same table there.
    const std::string first = bytesOf(made);
    EXPECT_EQ(startAndQuit({}), "");
    // Loading and leaving again must not change a byte of the table.
    EXPECT_EQ(bytesOf(made), first);
}

TEST_F(DataFilePlace, WithoutXdgDataHomeTheFileGoesUnderHome) {
    ::unsetenv("XDG_DATA_HOME");
    // SetUp has already saved XDG_DATA_HOME, so TearDown brings it back although the test removed
    // it.
    EXPECT_EQ(startAndQuit({}), "");
    EXPECT_TRUE(fs::is_regular_file(root_ / "home/.local/share/veldrox/VELDROX.DAT"));
}

TEST_F(DataFilePlace, DataDirWinsOverTheCurrentDirectory) {
    std::ofstream("VELDROX.DAT", std::ios::binary) << playedTable();
    // The argument views a temporary string that lives until the end of this whole expression,
    // which covers the complete run inside startAndQuit.
    EXPECT_EQ(startAndQuit({"--data-dir", (root_ / "elsewhere").string()}), "");
    EXPECT_TRUE(fs::is_regular_file(root_ / "elsewhere/VELDROX.DAT"));
    EXPECT_NE(highScores[0].name, "Played");
    EXPECT_EQ(bytesOf("VELDROX.DAT"), playedTable());
}

TEST_F(DataFilePlace, AnUnwritableDataDirectoryGivesOneNoteAndTheGamePlays) {
    // A file where the directory should be stops root too.
    std::ofstream(root_ / "xdg") << "in the way";
    const std::string said = startAndQuit({});
    const std::string note = "VELDROX: " + (root_ / "xdg/veldrox/VELDROX.DAT").string() +
                             " cannot be written; scores and settings will not be kept.\n";
    // Comparing the whole of stderr also proves that the note appears once, even if writing is
    // tried more often.
    EXPECT_EQ(said, note);
    EXPECT_EQ(highScores[0].score, 1000000) << "the game plays on with the default table";
    EXPECT_EQ(bytesOf(root_ / "xdg"), "in the way");
}

}  // namespace
}  // namespace veldrox
