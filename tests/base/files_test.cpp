// Sequential text files: CR LF lines, read back with either line end.
#include "base/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_call_journal.h"

namespace veldrox {
namespace {

// Gives each test a temporary directory of its own and removes it with everything in it, so that
// listing its names shows exactly what the calls under test left behind.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = (std::filesystem::temp_directory_path() / "veldrox-files-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so directory_ is valid only after
        // this call.
        ASSERT_NE(::mkdtemp(directory_.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps CR and LF as given. The stream is a temporary, so the file is closed
        // and complete when the statement ends.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream file(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    const std::string& directory() const { return directory_; }
    // The names in the directory, links and all.
    std::set<std::string> names() const {
        // Lists this level only and does not follow links, so a dangling link is named too while
        // the files inside a subdirectory are not.
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(directory_))
            found.insert(entry.path().filename().string());
        return found;
    }

  private:
    std::string directory_;
};

TEST_F(Files, LinesAreWrittenWithCrLfAndReadBack) {
    ASSERT_TRUE(writeLinesReplacing(path("T.DAT"), {"ONE", "", "three 3"}));
    EXPECT_EQ(bytesOf("T.DAT"), "ONE\r\n\r\nthree 3\r\n");
    // 5 bytes for ONE with its line end, 2 for the empty line and 9 for the last one.
    EXPECT_EQ(fileSize(path("T.DAT")), 16);
    EXPECT_FALSE(std::filesystem::exists(path("T.DAT.new")));
    EXPECT_EQ(readLines(path("T.DAT"), 10, 80), (std::vector<std::string>{"ONE", "", "three 3"}));
}

// A line that is too long is cut and its rest skipped: with a limit of 3, "abcdef" gives "abc" and
// the next line still starts at "xy". A line end at the end of the file adds no empty line, and a
// negative length counts as 0.
TEST_F(Files, ReadingTakesEitherLineEndAndHoldsLinesAndLengthsToTheirLimits) {
    struct Case {
        std::string bytes;
        int maxLines, maxLength;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\nb\r\nc", 10, 80, {"a", "b", "c"}},
        {"a\r\n\r\n", 10, 80, {"a", ""}},
        {"abcdef\r\nxy\r\n", 10, 3, {"abc", "xy"}},
        {"abc\r\n", 10, 3, {"abc"}},
        {"1\r\n2\r\n3\r\n", 2, 80, {"1", "2"}},
        {"", 10, 80, {}},
        {"abc\r\n", 0, 80, {}},
        {"abc\r\nd\r\n", 10, -4, {"", ""}},
        // Only what the lines kept can need is read: a line that never ends uses it up.
        {std::string(5000, 'x') + "\r\nb\r\n", 2, 3, {"xxx"}},
        {"abc\r\nde\r\nf", 2, 3, {"abc", "de"}},
    };
    for (const auto& c : cases) {
        writeBytes("R.DAT", c.bytes);
        EXPECT_EQ(readLines(path("R.DAT"), c.maxLines, c.maxLength), c.lines) << c.bytes;
    }
}

TEST_F(Files, AMissingFileHasNoSizeAndNoLinesAndCanBeMadeAndDeleted) {
    // No size at all is kept apart from a size of 0, which the empty file made below has.
    EXPECT_FALSE(fileSize(path("NONE.DAT")).has_value());
    EXPECT_FALSE(readLines(path("NONE.DAT"), 10, 80).has_value());
    EXPECT_FALSE(deleteFile(path("NONE.DAT")));
    ASSERT_TRUE(createEmptyFile(path("NONE.DAT")));
    EXPECT_EQ(fileSize(path("NONE.DAT")), 0);
    EXPECT_TRUE(deleteFile(path("NONE.DAT")));
    // A save does not make the directories that are missing on the way.
    EXPECT_FALSE(writeLinesReplacing(path("no/such/dir/X.DAT"), {"x"}));
}

TEST_F(Files, AnotherCopysNewFileIsNeverTouched) {
    // What a second copy of the program may be writing beside the file at that moment.
    writeBytes("T.DAT.new", "theirs");
    writeBytes("T.DAT.tmp", "theirs too");
    ASSERT_TRUE(writeLinesReplacing(path("T.DAT"), {"ONE"}));
    // The first save makes the file and the second replaces it; neither may use the fixed names
    // beside it.
    ASSERT_TRUE(writeLinesReplacing(path("T.DAT"), {"TWO"}));
    EXPECT_EQ(bytesOf("T.DAT"), "TWO\r\n");
    EXPECT_EQ(bytesOf("T.DAT.new"), "theirs");
    EXPECT_EQ(bytesOf("T.DAT.tmp"), "theirs too");
    EXPECT_EQ(names(), (std::set<std::string>{"T.DAT", "T.DAT.new", "T.DAT.tmp"}));
}

// The order is what protects the table: contents synced first, then the rename, then the
// directory. A rename ahead of the sync could leave the name on a file whose contents never
// reached the disk.
TEST_F(Files, ASaveSyncsItsOwnNewFileRenamesItAndSyncsTheDirectory) {
    writeBytes("T.DAT", "OLD\r\n");
    std::vector<std::vector<FileCall>> saves;
    for (const char* line : {"ONE", "TWO"}) {
        // The journal is opened anew for each save, so each list holds the calls of one save only.
        openFileCallJournal();
        ASSERT_TRUE(writeLinesReplacing(path("T.DAT"), {line}));
        saves.push_back(takeFileCalls());
    }
    // Paths are compared as text below, so doubled slashes or dots from the temporary directory's
    // name must go first.
    const std::string target = std::filesystem::path(path("T.DAT")).lexically_normal().string();
    const std::string folder = std::filesystem::path(directory()).lexically_normal().string();
    std::set<std::string> newFiles;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        const auto& calls = saves[i];
        ASSERT_EQ(calls.size(), 3u) << "save " << i;
        // The new table is on the disk under a name of its own before it is renamed.
        EXPECT_EQ(calls[0].call, "fsync");
        EXPECT_FALSE(calls[0].directory);
        EXPECT_EQ(calls[0].bytes, i == 0 ? "ONE\r\n" : "TWO\r\n");
        EXPECT_NE(calls[0].path, target);
        // The new file has to lie in the target's own directory, as a rename cannot cross from one
        // file system to another.
        EXPECT_EQ(std::filesystem::path(calls[0].path).parent_path(), folder);
        EXPECT_EQ(calls[1].call, "rename");
        EXPECT_EQ(calls[1].path, calls[0].path);
        EXPECT_EQ(calls[1].to, target);
        // Then the rename itself is made durable.
        EXPECT_EQ(calls[2].call, "fsync");
        EXPECT_TRUE(calls[2].directory);
        EXPECT_EQ(calls[2].path, folder);
        // The set merges equal names, so it reaches 2 only if the two saves used different ones.
        newFiles.insert(calls[0].path);
    }
    EXPECT_EQ(newFiles.size(), 2u) << "every save makes a new file of its own";
    EXPECT_EQ(names(), std::set<std::string>{"T.DAT"});
}

// A save puts a new file in the old one's place, so the permissions have to be carried over; they
// would otherwise be those of a freshly made file.
TEST_F(Files, TheReplacedFileKeepsItsPermissions) {
    for (const auto mode : {0600, 0640, 0664}) {
        writeBytes("P.DAT", "x");
        ASSERT_EQ(::chmod(path("P.DAT").c_str(), static_cast<mode_t>(mode)), 0);
        ASSERT_TRUE(writeLinesReplacing(path("P.DAT"), {"y"}));
        struct stat st {};
        ASSERT_EQ(::stat(path("P.DAT").c_str(), &st), 0);
        // st_mode also holds the file type, which the mask removes before comparing.
        EXPECT_EQ(st.st_mode & 0777, static_cast<mode_t>(mode));
    }
}

struct LinkCase {
    const char* what;
    std::string link;    // what the link named L.DAT holds
    std::string target;  // the file it leads to, in the test's directory
    bool targetExists;
};

// The save must follow the link first and replace what lies at its end; renaming onto the link's
// own name would turn the link into a plain file and leave the real one old.
TEST_F(Files, SavingThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink) {
    std::filesystem::create_directory(path("sub"));
    const LinkCase cases[] = {
        {"relative link", "sub/R.DAT", "sub/R.DAT", true},
        {"absolute link", path("sub/A.DAT"), "sub/A.DAT", true},
        {"link to a link", "M.LNK", "sub/M.DAT", true},
        {"dangling link", "sub/NEW.DAT", "sub/NEW.DAT", false},
    };
    // Made once for the third case, where L.DAT leads to M.LNK and that leads to sub/M.DAT.
    std::filesystem::create_symlink("sub/M.DAT", path("M.LNK"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link itself and not its target, which is why the target gets a call of its
        // own.
        std::filesystem::remove(path("L.DAT"));
        std::filesystem::remove(path(c.target));
        std::filesystem::create_symlink(c.link, path("L.DAT"));
        if (c.targetExists) writeBytes(c.target, "OLD\r\n");
        EXPECT_EQ(readLines(path("L.DAT"), 10, 80).has_value(), c.targetExists);
        ASSERT_TRUE(writeLinesReplacing(path("L.DAT"), {"NEW"}));
        EXPECT_TRUE(std::filesystem::is_symlink(path("L.DAT")));
        // The text of the link must be the same as before, so a relative link stays relative.
        EXPECT_EQ(std::filesystem::read_symlink(path("L.DAT")), c.link);
        EXPECT_EQ(bytesOf(c.target), "NEW\r\n");
        EXPECT_FALSE(std::filesystem::is_symlink(path(c.target)));
        EXPECT_EQ(readLines(path("L.DAT"), 10, 80), std::vector<std::string>{"NEW"});
    }
    // The new file belongs beside the target, so nothing extra may appear beside the link either.
    EXPECT_EQ(names(), (std::set<std::string>{"L.DAT", "M.LNK", "sub"}));
}

TEST_F(Files, LinksThatLoopOrLeadNowhereWritableAreLeftAsTheyAre) {
    // Each link names the other, so following them never arrives at a file.
    std::filesystem::create_symlink("LOOP.B", path("LOOP.A"));
    std::filesystem::create_symlink("LOOP.A", path("LOOP.B"));
    std::filesystem::create_symlink("no/such/dir/X.DAT", path("GONE.DAT"));
    for (const char* name : {"LOOP.A", "GONE.DAT"}) {
        EXPECT_FALSE(writeLinesReplacing(path(name), {"x"})) << name;
        EXPECT_FALSE(readLines(path(name), 10, 80).has_value()) << name;
        EXPECT_FALSE(createEmptyFile(path(name))) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(path(name))) << name;
    }
    // A loop is something that is there but is no file, while a link to nothing counts as missing.
    EXPECT_EQ(fileKind(path("LOOP.A")), FileKind::Other);
    EXPECT_EQ(fileKind(path("GONE.DAT")), FileKind::Missing);
    EXPECT_EQ(names(), (std::set<std::string>{"LOOP.A", "LOOP.B", "GONE.DAT"}));
}

// Makes something that is no regular file under `name`; false when it cannot be made.
bool makeNonFile(const std::string& kind, const std::string& name) {
    if (kind == "directory") return std::filesystem::create_directory(name);
    if (kind == "FIFO") return ::mkfifo(name.c_str(), 0666) == 0;
    if (kind == "device") return ::symlink("/dev/null", name.c_str()) == 0;
    if (kind == "link to a FIFO")
        return ::mkfifo((name + ".fifo").c_str(), 0666) == 0 &&
               ::symlink((name + ".fifo").c_str(), name.c_str()) == 0;
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= sizeof address.sun_path) return false;
        // copy adds no terminating zero; the address was zeroed above, which supplies it.
        name.copy(address.sun_path, name.size());
        // Binding is what creates the name in the directory, and it stays there after the
        // descriptor is closed.
        const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return made;
    }
    return false;
}

// Opening a FIFO to read waits until someone opens it to write, so the kind must be known before
// any open. Each call has to refuse, and the thing itself must still be there afterwards.
TEST_F(Files, WhatIsNoRegularFileIsNeverOpenedToWaitAndNeverReplaced) {
    for (const std::string kind : {"directory", "FIFO", "device", "link to a FIFO", "socket"}) {
        SCOPED_TRACE(kind);
        const std::string name = path("N.DAT");
        std::filesystem::remove(name);
        std::filesystem::remove(name + ".fifo");
        ASSERT_TRUE(makeNonFile(kind, name));
        // symlink_status looks at the link itself, so a link replaced by a plain file would show
        // as a change of type.
        const auto before = std::filesystem::symlink_status(name).type();
        // Run apart from the test, so that a call that waits for ever fails the test
        // instead of hanging it.
        const auto end = runInChild(
            [&] {
                // Each call that wrongly succeeds sets a bit of its own, so one exit status names
                // them all: 18 is 2 + 16, a size reported and a save gone through. The highest
                // sum, 63, fits in an exit status.
                int faults = 0;
                if (fileKind(name) != FileKind::Other) faults |= 1;
                if (fileSize(name).has_value()) faults |= 2;
                if (readLines(name, 14, 1024).has_value()) faults |= 4;
                if (createEmptyFile(name)) faults |= 8;
                if (writeLinesReplacing(name, {"x"})) faults |= 16;
                if (deleteFile(name)) faults |= 32;
                return faults;
            },
            5.0);
        // Checked before the status, because a child still waiting after 5 seconds has not
        // returned its faults.
        EXPECT_TRUE(end.ended) << "a call waited for ever";
        EXPECT_EQ(end.exitStatus, 0) << "faults (bits): " << end.exitStatus << end.errors;
        EXPECT_EQ(std::filesystem::symlink_status(name).type(), before);
        const std::set<std::string> left = names();
        // Also catches a new file that a refused save began and did not remove.
        for (const auto& n : left) EXPECT_TRUE(n == "N.DAT" || n == "N.DAT.fifo") << n;
    }
}

}  // namespace
}  // namespace veldrox
