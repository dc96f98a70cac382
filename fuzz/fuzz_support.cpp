/*
 * Gives a fuzz run its scratch directory and a reset program, cuts raw input into lines, and ends
 * the process on a fault.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "flow/program_reset.h"

namespace veldrox::fuzz {
namespace {

std::string ownDirectory;

void removeOwnDirectory() {
    // The error_code overload doesn't throw; an exception leaving an exit handler would terminate
    // the process.
    std::error_code ignored;
    std::filesystem::remove_all(ownDirectory, ignored);
}

}  // namespace

void workInOwnDirectory() {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        ::access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path();
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
    std::string pattern = (base / "veldrox-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fault("cannot make a directory to work in");
    ownDirectory = pattern;
    std::filesystem::current_path(ownDirectory);
    std::atexit(removeOwnDirectory);
}

std::unique_ptr<HeadlessHost> freshProgram(double startTimeOfDay) {
    auto host = std::make_unique<HeadlessHost>(startTimeOfDay);
    resetProgram(*host);
    return host;
}

std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size) {
    // Starting with one line keeps back() valid: empty input gives one empty line, "a\n" gives "a"
    // and "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    return lines;
}

void fault(std::string_view what) {
    // The precision bounds the print, since a string_view need not end in a null.
    std::fprintf(stderr, "FAULT: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace veldrox::fuzz
