// The test program's own fsync and rename: each is noted in the file call journal
// and then made as the system call it stands for.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "support/file_call_journal.h"

extern "C" int fsync(int fd) {
    veldrox::noteFsync(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
    veldrox::noteRename(from, to);
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
