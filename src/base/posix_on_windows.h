#pragma once
// The few POSIX names the portable files use that Windows' C runtime lacks or
// spells differently. The Windows build includes this header before every source
// (cmake/windows.cmake); elsewhere it is never seen. Files that need more of the
// system than this have a Windows form of their own (NAME_windows.cpp).
#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

// Not inherited by child processes, and never the C runtime's text mode, which
// would turn every LF written into CR LF.
#ifndef O_CLOEXEC
#define O_CLOEXEC (O_NOINHERIT | O_BINARY)
#endif
// Windows never waits on opening a file, nor has symbolic links of this kind.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef F_GETFL
#define F_GETFL 3
#define F_SETFL 4
#endif

// The blocking flag, the only one asked for, is always clear.
inline int fcntl(int, int, ...) {
    return 0;
}

// Windows' directories have no POSIX permissions to give.
inline int mkdir(const char* path, int) {
    return ::_mkdir(path);
}

// Makes a directory of a new name: the template's trailing XXXXXX replaced.
inline char* mkdtemp(char* pattern) {
    const std::size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::memcpy(pattern + length - 6, "XXXXXX", 6);
        if (::_mktemp_s(pattern, length + 1) != 0) return nullptr;
        if (::_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

#ifndef localtime_r
inline tm* localtime_r(const time_t* when, tm* result) {
    return ::localtime_s(result, when) == 0 ? result : nullptr;
}
#endif

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name) != nullptr) return 0;
    return ::_putenv_s(name, value);
}

inline int unsetenv(const char* name) {
    return ::_putenv_s(name, "");
}
#endif
