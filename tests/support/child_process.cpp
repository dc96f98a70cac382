/*
 * Forks a child to run a test body and, for runInChild, collects its stderr through a pipe while
 * waiting for its end. The parent alternates between draining the pipe and asking whether the
 * child has ended, until the deadline passes. startChild hands back the process id at once and
 * leaves the child to its caller.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>

namespace veldrox {
namespace {

// The exit status of a child whose body threw.
constexpr int kBodyThrew = 99;

// Returns as soon as a read gives nothing, which on the non-blocking pipe also means empty for
// now.
void readWhatIsThere(int fd, std::string& into) {
    std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
        into.append(buffer.data(), static_cast<std::size_t>(n));
}

void noteEnd(int status, ChildEnd& end) {
    end.ended = true;
    if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
}

}  // namespace

ChildEnd runInChild(const std::function<int()>& body, double seconds) {
    // Output still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    int errors[2];
    ChildEnd end;
    if (::pipe(errors) != 0) return end;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(errors[0]);
        ::dup2(errors[1], STDERR_FILENO);
        int status = kBodyThrew;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the child threw: %s\n", e.what());
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(errors[1]);
    ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        pollfd wait{errors[0], POLLIN, 0};
        ::poll(&wait, 1, 10);
        // Draining on each turn keeps a child that writes much from blocking on a full pipe.
        readWhatIsThere(errors[0], end.errors);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            noteEnd(status, end);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // The kill is not passed to noteEnd, so ended stays false.
            break;
        }
    }
    // Picks up what the child wrote between the last read and its end.
    readWhatIsThere(errors[0], end.errors);
    ::close(errors[0]);
    return end;
}

int startChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

}  // namespace veldrox
