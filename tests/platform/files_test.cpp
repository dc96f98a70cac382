// Sequential text files: CR LF lines, read back with either line end.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace veldrox {
namespace {

// Gives each test a directory of its own, removed with its contents afterwards, so files of the
// same name in two tests cannot meet.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ = (std::filesystem::temp_directory_path() / "veldrox-files-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the string must already hold the
        // whole template.
        ASSERT_NE(::mkdtemp(directory_.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string path(const std::string& name) const { return directory_ + "/" + name; }
    // Binary mode keeps the line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream file(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

  private:
    std::string directory_;
};

TEST_F(Files, LinesAreWrittenWithCrLfAndReadBack) {
    ASSERT_TRUE(writeLinesReplacing(path("T.DAT"), {"ONE", "", "three 3"}));
    EXPECT_EQ(bytesOf("T.DAT"), "ONE\r\n\r\nthree 3\r\n");
    // The lines take 5, 2 and 9 bytes with their CR LF, 16 together.
    EXPECT_EQ(fileSize(path("T.DAT")), 16);
    // No file under the name with .new added may be left behind after the write.
    EXPECT_FALSE(std::filesystem::exists(path("T.DAT.new")));
    EXPECT_EQ(readLines(path("T.DAT"), 10, 80), (std::vector<std::string>{"ONE", "", "three 3"}));
}

TEST_F(Files, ReadingTakesEitherLineEndAndHoldsLinesAndLengthsToTheirLimits) {
    struct Case {
        std::string bytes;
        int maxLines, maxLength;
        std::vector<std::string> lines;
    };
    // The rest of a line that is too long is dropped and does not spill into the next one:
    // "abcdef" held to 3 gives "abc", then "xy". The CR does not count towards the length. A
    // negative length acts as zero, so the lines are still there but empty, while a limit of zero
    // lines gives an empty list.
    const Case cases[] = {
        {"a\nb\r\nc", 10, 80, {"a", "b", "c"}},
        {"a\r\n\r\n", 10, 80, {"a", ""}},
        {"abcdef\r\nxy\r\n", 10, 3, {"abc", "xy"}},
        {"abc\r\n", 10, 3, {"abc"}},
        {"1\r\n2\r\n3\r\n", 2, 80, {"1", "2"}},
        {"", 10, 80, {}},
        {"abc\r\n", 0, 80, {}},
        {"abc\r\nd\r\n", 10, -4, {"", ""}},
    };
    for (const auto& c : cases) {
        writeBytes("R.DAT", c.bytes);
        EXPECT_EQ(readLines(path("R.DAT"), c.maxLines, c.maxLength), c.lines) << c.bytes;
    }
}

TEST_F(Files, AMissingFileHasNoSizeAndNoLinesAndCanBeMadeAndDeleted) {
    // A missing file gives no value at all, which callers can tell from the size 0 of an empty
    // file.
    EXPECT_FALSE(fileSize(path("NONE.DAT")).has_value());
    EXPECT_FALSE(readLines(path("NONE.DAT"), 10, 80).has_value());
    EXPECT_FALSE(deleteFile(path("NONE.DAT")));
    ASSERT_TRUE(createEmptyFile(path("NONE.DAT")));
    EXPECT_EQ(fileSize(path("NONE.DAT")), 0);
    EXPECT_TRUE(deleteFile(path("NONE.DAT")));
    EXPECT_FALSE(writeLinesReplacing(path("no/such/dir/X.DAT"), {"x"}));
}

}  // namespace
}  // namespace veldrox
