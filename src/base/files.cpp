#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "base/temporary_names.h"

namespace veldrox {
namespace {

// As many links as the system itself follows before it calls them a loop.
constexpr int kMostLinks = 40;
// Names tried for a new file beside the data file before giving up.
constexpr int kTemporaryNameTries = 100;

// A file descriptor that closes itself.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the close reports an error (a write that failed late).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

std::optional<struct stat> statOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// The directory a path lies in, as a name that can be opened.
std::string directoryOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until `limit` bytes are in or the file ends.
bool readAtMost(int fd, std::size_t limit, std::string& bytes) {
    bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

// Creates a new file beside `path`, exclusively, under a name of its own.
int createTemporaryBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = temporaryNameFor(path, attempt, static_cast<std::uint64_t>(::getpid()));
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Sends what was written to the disk. A file system that has nothing to sync
// (it says it cannot) has it there already.
bool synced(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS;
}

// The new file reaches the disk before it takes the old one's place, and the
// rename reaches it after; a directory that cannot be synced has still renamed.
void syncDirectory(const std::string& directory) {
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

std::optional<std::string> linkTarget(const std::string& name) {
    std::string path = name;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return path;
        // A relative link leads from the directory the link lies in.
        path = target.is_absolute() ? target.string()
                                    : (std::filesystem::path(path).parent_path() / target).string();
    }
    return std::nullopt;
}

FileKind fileKind(const std::string& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
    // A dangling link is nothing yet; links in a loop are something that is no file.
    return errno == ELOOP ? FileKind::Other : FileKind::Missing;
}

std::optional<long long> fileSize(const std::string& name) {
    const auto st = statOf(name);
    if (!st || !S_ISREG(st->st_mode)) return std::nullopt;
    return static_cast<long long>(st->st_size);
}

bool createEmptyFile(const std::string& name) {
    const auto target = linkTarget(name);
    if (!target) return false;
    Descriptor file(
        ::open(target->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    return file.valid() && file.close();
}

bool makeDirectoryFor(const std::string& name) {
    const std::string directory = directoryOf(name);
    if (const auto st = statOf(directory)) return S_ISDIR(st->st_mode);
    // Each missing directory from the top down; one made meanwhile by another copy
    // of the game is as good as our own.
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(directory)) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    const auto st = statOf(directory);
    return st && S_ISDIR(st->st_mode);
}

bool deleteFile(const std::string& name) {
    const auto target = linkTarget(name);
    return target && fileKind(*target) == FileKind::Regular && ::unlink(target->c_str()) == 0;
}

std::optional<std::string> readFileStart(const std::string& name, std::size_t maxBytes) {
    // Nothing but a regular file is opened (opening a device may do things), and
    // never so that it could wait: a FIFO put there meanwhile would wait for a writer.
    if (fileKind(name) != FileKind::Regular) return std::nullopt;
    Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string bytes;
    if (!readAtMost(file.get(), maxBytes, bytes)) return std::nullopt;
    return bytes;
}

bool writeNewFile(const std::string& name, std::string_view bytes) {
    Descriptor file(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return file.valid() && writeAll(file.get(), std::string(bytes)) && file.close();
}

bool writeLinesReplacing(const std::string& name, const std::vector<std::string>& lines) {
    const auto target = linkTarget(name);
    if (!target) return false;
    const FileKind kind = fileKind(*target);
    if (kind == FileKind::Other) return false;
    // A file made read-only is left as it is, though its directory would let it be replaced.
    if (kind == FileKind::Regular && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
        return false;

    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    std::string temporary;
    Descriptor file(createTemporaryBeside(*target, temporary));
    if (!file.valid()) return false;
    // The old file's permissions, where the file system keeps any.
    if (const auto old = statOf(*target); old && S_ISREG(old->st_mode))
        ::fchmod(file.get(), old->st_mode & 07777);
    bool ok = writeAll(file.get(), bytes) && synced(file.get());
    ok = file.close() && ok;
    ok = ok && ::rename(temporary.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directoryOf(*target));
    return true;
}

}  // namespace veldrox
