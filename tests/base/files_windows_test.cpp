// The data file's calls on Windows (run under Wine): names in any characters and of
// any length, the replacement leaving nothing beside the file, and what is no file
// or may not be written left alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/wide_text.h"
#include "support/scratch_directory.h"

namespace veldrox {
namespace {

namespace fs = std::filesystem;

// A user name with letters of three scripts, as %APPDATA% would hold it.
constexpr char kUserName[] = "Zo\xC3\xAB \xC3\x9Cnal \xE6\x97\xA5\xE6\x9C\xAC";

std::string utf8(const fs::path& path) {
    return utf8FromWide(path.native());
}

// Directories under the scratch one until the name is longer than `length`, which
// Windows' calls of old took only with the \\?\ form.
std::string nameLongerThan(const fs::path& root, std::size_t length) {
    std::string name = utf8(root);
    const std::string directory = "\\" + std::string(kUserName) + " " + std::string(40, 'd');
    while (name.size() <= length) name += directory;
    return name + "\\VELDROX.DAT";
}

// Goes with all it holds, however long the names inside, by Windows' own calls in
// the \\?\ form (the scratch directory's own clean-up, and std::filesystem here,
// take names of the old length only).
void removeTree(const std::wstring& directory) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((directory + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring entry = found.cFileName;
            if (entry == L"." || entry == L"..") continue;
            const std::wstring path = directory + L"\\" + entry;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(search, &found) != 0);
        ::FindClose(search);
    }
    ::RemoveDirectoryW(directory.c_str());
}

std::vector<std::string> tableOf(const std::string& name) {
    std::vector<std::string> lines;
    for (int i = 0; i < 14; ++i) lines.push_back(name + " " + std::to_string(i));
    return lines;
}

// The new files a save left beside the file (VELDROX.DAT.xxxxxxxx), by Windows' own
// search, which takes names of any length.
std::vector<std::string> leftBeside(const std::string& name) {
    std::vector<std::string> left;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(systemPath(name + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return left;
    do {
        const std::string entry = utf8FromWide(found.cFileName);
        if (entry != "VELDROX.DAT") left.push_back(entry);
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    return left;
}

std::size_t bytesOf(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const auto& line : lines) bytes += line.size() + 2;
    return bytes;
}

TEST(WindowsFiles, SaveReplaceAndReadUnderAnyNameOfAnyLength) {
    const ScratchDirectory scratch("veldrox-windows-files");
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"a user's name", utf8(scratch.path()) + "\\" + kUserName + "\\VELDROX.DAT"},
        {"past 260 characters", nameLongerThan(scratch.path(), 300)},
        {"past 1000 characters", nameLongerThan(scratch.path(), 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fileKind(c.name), FileKind::Missing);
        ASSERT_TRUE(makeDirectoryFor(c.name));
        ASSERT_TRUE(writeLinesReplacing(c.name, tableOf("first")));
        EXPECT_EQ(fileKind(c.name), FileKind::Regular);
        ASSERT_TRUE(writeLinesReplacing(c.name, tableOf(kUserName)));
        EXPECT_EQ(readLines(c.name, 14, 1024), tableOf(kUserName));
        EXPECT_EQ(fileSize(c.name), static_cast<long long>(bytesOf(tableOf(kUserName))));
        EXPECT_EQ(leftBeside(c.name), std::vector<std::string>{});
        EXPECT_TRUE(deleteFile(c.name));
        EXPECT_EQ(fileKind(c.name), FileKind::Missing);
    }
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        removeTree(L"\\\\?\\" + fs::absolute(entry.path()).lexically_normal().native());
}

TEST(WindowsFiles, WhatIsNoFileOrMayNotBeWrittenIsLeftAsItIs) {
    const ScratchDirectory scratch("veldrox-windows-files");
    const std::string directory = utf8(scratch.path() / "DIR.DAT");
    fs::create_directory(scratch.path() / "DIR.DAT");
    EXPECT_EQ(fileKind(directory), FileKind::Other);
    EXPECT_FALSE(writeLinesReplacing(directory, tableOf("new")));
    EXPECT_FALSE(readLines(directory, 14, 1024));
    EXPECT_TRUE(fs::is_directory(scratch.path() / "DIR.DAT"));

    const std::string readOnly = utf8(scratch.path() / "READONLY.DAT");
    ASSERT_TRUE(writeLinesReplacing(readOnly, tableOf("old")));
    fs::permissions(scratch.path() / "READONLY.DAT", fs::perms::owner_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(writeLinesReplacing(readOnly, tableOf("new")));
    EXPECT_EQ(readLines(readOnly, 14, 1024), tableOf("old"));
    fs::permissions(scratch.path() / "READONLY.DAT", fs::perms::owner_write, fs::perm_options::add);
}

TEST(WindowsFiles, ANewFileIsMadeOnlyWhereNothingIs) {
    const ScratchDirectory scratch("veldrox-windows-files");
    const std::string name = utf8(scratch.path()) + "\\" + kUserName + ".vdr";
    EXPECT_TRUE(writeNewFile(name, "bytes\n"));
    EXPECT_FALSE(writeNewFile(name, "other"));
    EXPECT_EQ(readFileStart(name, 100), std::string("bytes\n"));
    EXPECT_EQ(readFileStart(name, 3), std::string("byt"));
    EXPECT_FALSE(createEmptyFile(name));
    // Windows itself sees the name in its own characters.
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((scratch.path() / L"*.vdr").native().c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(found.cFileName), L"Zo\u00EB \u00DCnal \u65E5\u672C.vdr");
    ::FindClose(search);
}

}  // namespace
}  // namespace veldrox
