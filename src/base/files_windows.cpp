// The files of base/files.h with Windows' own wide-character calls, so that any
// user name and any length of path works.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "base/files.h"
#include "base/temporary_names.h"
#include "base/wide_text.h"

namespace veldrox {
namespace {

// Names tried for a new file beside the data file before giving up.
constexpr int kTemporaryNameTries = 100;
// How often a replacement is tried again while another copy of the game holds the
// file for its own replacement (Windows refuses the rename meanwhile).
constexpr int kReplaceTries = 200;
constexpr DWORD kReplaceRetryMilliseconds = 5;

// Others may read, replace or delete a file while it is open here, as on Linux.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle that closes itself.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now; false when the close reports an error.
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// Opens what is there under the name, following links, only to look at it.
HANDLE openToLookAt(const std::string& name) {
    return ::CreateFileW(systemPath(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A regular file on a disk: no directory, no device (NUL, CON, a pipe).
bool isRegular(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(handle) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandle(handle, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HANDLE createNew(const std::string& name, DWORD flags) {
    return ::CreateFileW(systemPath(name).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                         flags, nullptr);
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (::WriteFile(file, bytes.data(), chunk, &wrote, nullptr) == 0 || wrote == 0)
            return false;
        bytes.remove_prefix(wrote);
    }
    return true;
}

// A new file beside `path`, created exclusively under a name of its own, written
// through to the disk.
HANDLE createTemporaryBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary =
            temporaryNameFor(path, attempt, static_cast<std::uint64_t>(::GetCurrentProcessId()));
        const HANDLE file = createNew(temporary, FILE_ATTRIBUTE_NORMAL);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Renames the new file over the old one, written through to the disk before the
// call returns. Another copy replacing the same file at that moment makes Windows
// refuse for a while: that copy's table is whole too, so trying again is safe.
bool moveOver(const std::string& temporary, const std::string& target) {
    const std::wstring from = systemPath(temporary);
    const std::wstring to = systemPath(target);
    for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
            return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
        ::Sleep(kReplaceRetryMilliseconds);
    }
    return false;
}

std::filesystem::path widePathOf(const std::string& name) {
    return std::filesystem::path(wideFromUtf8(name));
}

}  // namespace

std::optional<std::string> linkTarget(const std::string& name) {
    const DWORD attributes = ::GetFileAttributesW(systemPath(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return name;
    // Where a symbolic link leads, as Windows resolves it.
    Handle file(openToLookAt(name));
    if (!file.valid()) return name;
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = ::GetFinalPathNameByHandleW(
                file.get(), final.data(), static_cast<DWORD>(final.size()), 0)) >= final.size())
        final.resize(length + 1);
    if (length == 0) return name;
    final.resize(length);
    return utf8FromWide(final);
}

FileKind fileKind(const std::string& name) {
    Handle file(openToLookAt(name));
    if (!file.valid())
        return ::GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? FileKind::Other
                                                               : FileKind::Missing;
    return isRegular(file.get()) ? FileKind::Regular : FileKind::Other;
}

std::optional<long long> fileSize(const std::string& name) {
    Handle file(openToLookAt(name));
    LARGE_INTEGER size{};
    if (!file.valid() || !isRegular(file.get()) || ::GetFileSizeEx(file.get(), &size) == 0)
        return std::nullopt;
    return static_cast<long long>(size.QuadPart);
}

bool createEmptyFile(const std::string& name) {
    const auto target = linkTarget(name);
    if (!target) return false;
    Handle file(createNew(*target, FILE_ATTRIBUTE_NORMAL));
    return file.valid() && file.close();
}

bool makeDirectoryFor(const std::string& name) {
    const std::filesystem::path directory = widePathOf(name).parent_path();
    if (directory.empty()) return true;
    std::error_code error;
    if (std::filesystem::is_directory(directory, error)) return true;
    // Each missing directory from the top down; one made meanwhile by another copy
    // of the game is as good as our own.
    std::filesystem::create_directories(directory, error);
    return std::filesystem::is_directory(directory, error);
}

bool deleteFile(const std::string& name) {
    const auto target = linkTarget(name);
    return target && fileKind(*target) == FileKind::Regular &&
           ::DeleteFileW(systemPath(*target).c_str()) != 0;
}

std::optional<std::string> readFileStart(const std::string& name, std::size_t maxBytes) {
    Handle file(::CreateFileW(systemPath(name).c_str(), GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || !isRegular(file.get())) return std::nullopt;
    std::string bytes(maxBytes, '\0');
    std::size_t done = 0;
    while (done < maxBytes) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(maxBytes - done, 1u << 20));
        if (::ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr) == 0)
            return std::nullopt;
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

bool writeNewFile(const std::string& name, std::string_view bytes) {
    Handle file(createNew(name, FILE_ATTRIBUTE_NORMAL));
    return file.valid() && writeAll(file.get(), bytes) && file.close();
}

bool writeLinesReplacing(const std::string& name, const std::vector<std::string>& lines) {
    const auto target = linkTarget(name);
    if (!target) return false;
    const FileKind kind = fileKind(*target);
    if (kind == FileKind::Other) return false;
    // A file made read-only is left as it is.
    const DWORD attributes = ::GetFileAttributesW(systemPath(*target).c_str());
    if (kind == FileKind::Regular && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;

    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    std::string temporary;
    Handle file(createTemporaryBeside(*target, temporary));
    if (!file.valid()) return false;
    bool ok = writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get()) != 0;
    ok = file.close() && ok;
    ok = ok && moveOver(temporary, *target);
    if (!ok) {
        ::DeleteFileW(systemPath(temporary).c_str());
        return false;
    }
    return true;
}

}  // namespace veldrox
