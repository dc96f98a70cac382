// Copies of the program killed while they save, one at a time and two at once:
// the data file is always exactly one whole table, the old or the new; and two
// copies saving at once both succeed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "world/data_file.h"
#include "world/world.h"

namespace veldrox {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The name stands in each row and the scores fall by 1000, so a file mixed from two tables equals
// neither. With a top of 900000, row 3 is 897000 at level 7.
HighScoreTable tableNamed(const std::string& name, double top) {
    HighScoreTable table;
    for (int i = 0; i < kHighScoreCount; ++i) table[i] = {top - 1000 * i, 10.0 - i, name};
    return table;
}

// A missing file gives an empty string, which is neither table, so a moment without the file
// counts as a failure too.
std::string fileBytes() {
    std::ifstream file(kDataFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The parent keeps the two possible files as bytes and compares what it finds with them, while
// child processes save in the same directory. A child has its own copy of the globals, so its
// changes to `highScores` never reach the parent.
class DataFileKills : public ::testing::Test {
  protected:
    void SetUp() override {
        // This comes before the first check that can fail, because TearDown runs after a failed
        // SetUp too and goes back to `home_`.
        home_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "veldrox-kills-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        fs::current_path(directory_);
        world = World{};  // the program's state as at start-up
        // The two tables as saved, each a whole file.
        highScores = tableB_;
        saveDataFile();
        bytesB_ = fileBytes();
        // Table A is saved last, so each test starts with A in the file. As a saver writes B
        // first, finding B later proves that a copy got a save done.
        highScores = tableA_;
        saveDataFile();
        bytesA_ = fileBytes();
        // Were the two files equal, every read would count as table A and the tests would show
        // nothing.
        ASSERT_NE(bytesA_, bytesB_);
    }
    void TearDown() override {
        // The process leaves the directory before it is removed, so that later tests do not start
        // in one that is gone.
        fs::current_path(home_);
        fs::remove_all(directory_);
    }

    // A copy that saves the two tables in turn until it is killed.
    int startSaver() const {
        // The loop has no end of its own: whoever starts a saver must kill it and wait for it, or
        // it goes on writing into the directory.
        return startChild([this] {
            for (;;) {
                highScores = tableB_;
                saveDataFile();
                highScores = tableA_;
                saveDataFile();
            }
        });
    }

    // Seconds a save takes here, so that the kills fall before, in and after saves.
    static double secondsPerSave() {
        const auto start = Clock::now();
        constexpr int kSaves = 10;
        // These saves write the table now in `highScores`, which is A after SetUp, so the file
        // still holds A when the kills begin.
        for (int i = 0; i < kSaves; ++i) saveDataFile();
        return std::chrono::duration<double>(Clock::now() - start).count() / kSaves;
    }

    // The file is one of the two tables; counts which.
    void expectOneWholeTable(const char* when) {
        // The file is read once and both comparisons use that copy, since a running saver may
        // replace it between two reads.
        const std::string bytes = fileBytes();
        if (bytes == bytesA_) {
            ++seenA_;
        } else if (bytes == bytesB_) {
            ++seenB_;
        } else {
            ADD_FAILURE() << when << ": the file is neither table (" << bytes.size() << " bytes)";
        }
    }

    // What killed saves left beside the file: their own new files, which are taken away.
    void clearLeftovers() {
        // Call this only when no saver is alive, or it would take away a new file that is still
        // being written.
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename();
            if (name == kDataFileName) continue;
            // `rfind` from position 0 finds the text only at the very start, so this asks for the
            // data file's name and a dot. A file of another name is reported, then removed and
            // counted like the rest.
            EXPECT_EQ(name.rfind(std::string(kDataFileName) + ".", 0), 0u) << name;
            fs::remove(entry.path());
            ++leftovers_;
        }
    }

    // SIGKILL cannot be caught, so the copy gets no chance to finish or tidy up. Once `waitpid`
    // returns the copy is gone and can no longer change the file.
    static void killAndReap(int pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    const HighScoreTable tableA_ = tableNamed("Table A, the old one", 900000);
    const HighScoreTable tableB_ = tableNamed("Table B, new", 800000);
    std::string bytesA_, bytesB_;
    int seenA_ = 0, seenB_ = 0, leftovers_ = 0;
    fs::path home_, directory_;
};

constexpr int kSingleKills = 300;
// Each round kills both of its copies, so 100 rounds make 200 kills.
constexpr int kDoubleRounds = 100;

TEST_F(DataFileKills, ASaveKilledAtAnyMomentLeavesTheOldTableOrTheNew) {
    std::mt19937 random(20240611);
    // The window spans four saves, and two milliseconds more for the copy to get going. With saves
    // of 0.5 ms the kills fall between 0 and 4 ms.
    const double window = 4 * secondsPerSave() + 0.002;
    std::uniform_real_distribution<double> moment(0, window);
    for (int round = 0; round < kSingleKills; ++round) {
        const int pid = startSaver();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        // This read races with the saver on purpose: a reader too must never see a half-written
        // file.
        expectOneWholeTable("read while saving");
        killAndReap(pid);
        expectOneWholeTable("after the kill");
        clearLeftovers();
    }
    EXPECT_GT(seenB_, 0) << "the copies never got a save done";
    std::printf(
        "%d kills; file read as the old table %d times, the new %d times; %d new files "
        "left by killed saves\n",
        kSingleKills, seenA_, seenB_, leftovers_);
}

TEST_F(DataFileKills, TwoCopiesSavingAtOnceAndKilledLeaveOneWholeTable) {
    std::mt19937 random(20240612);
    const double window = 4 * secondsPerSave() + 0.002;
    std::uniform_real_distribution<double> moment(0, window);
    for (int round = 0; round < kDoubleRounds; ++round) {
        const int first = startSaver();
        const int second = startSaver();
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        expectOneWholeTable("read while two save");
        // Even rounds kill the first copy and odd rounds the second, so each gets to be the
        // survivor. The survivor goes on saving over whatever the dead one left.
        killAndReap(round % 2 == 0 ? first : second);
        expectOneWholeTable("after the first kill");
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        killAndReap(round % 2 == 0 ? second : first);
        expectOneWholeTable("after the second kill");
        // Both copies are dead by now, so what lies beside the data file belongs to nobody.
        clearLeftovers();
    }
    EXPECT_GT(seenB_, 0) << "the copies never got a save done";
    std::printf(
        "%d kills of two copies saving at once; file read as the old table %d times, "
        "the new %d times; %d new files left by killed saves\n",
        2 * kDoubleRounds, seenA_, seenB_, leftovers_);
}

TEST_F(DataFileKills, TwoCopiesSavingAtOnceNeverSayTheFileCannotBeWritten) {
    constexpr int kSaves = 200;
    std::vector<int> copies;
    for (const char* said : {"first.err", "second.err"}) {
        copies.push_back(startChild([this, said] {
            // What the copy says on stderr goes to a file of its own.
            if (std::freopen(said, "w", stderr) == nullptr) ::_exit(2);
            for (int i = 0; i < kSaves; ++i) {
                // The last save has the odd number 199, so each copy ends with table A.
                highScores = i % 2 == 0 ? tableB_ : tableA_;
                saveDataFile();
            }
            // `_exit` flushes no streams, so without this a message still in the buffer would be
            // lost and the check for an empty file would pass wrongly. It also keeps the copy from
            // running the test program's own exit work.
            std::fflush(stderr);
            ::_exit(0);
        }));
    }
    // Both copies were started before the first wait, so their saves overlap.
    for (const int pid : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const char* said : {"first.err", "second.err"}) {
        std::ifstream file(said);
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        EXPECT_EQ(text, "") << said;
        // The message files must go before the directory is counted below.
        fs::remove(said);
    }
    expectOneWholeTable("after both");
    EXPECT_EQ(fs::directory_iterator(".")->path().filename(), kDataFileName);
    // A default-made iterator is the end, so the distance is the number of entries. Exactly one
    // means that finished saves left no new file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace veldrox
