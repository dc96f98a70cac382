// Standard error sent to NUL for a while, with the C runtime's descriptors.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "hosts/common/quiet_stderr.h"

namespace veldrox {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int nowhere = ::_open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (nowhere < 0) return;
    saved_ = ::_dup(_fileno(stderr));
    if (saved_ >= 0 && ::_dup2(nowhere, _fileno(stderr)) < 0) {
        ::_close(saved_);
        saved_ = -1;
    }
    ::_close(nowhere);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::_dup2(saved_, _fileno(stderr));
    ::_close(saved_);
}

}  // namespace veldrox
