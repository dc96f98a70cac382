#pragma once
// What the fuzz targets share: a directory of their own to work in, a fresh
// program on a fresh headless host for each input, and a loud end for a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace veldrox::fuzz {

// Moves into a new empty directory (in memory where the system has /dev/shm),
// which is removed when the program ends.
void workInOwnDirectory();

// A fresh program start on a new headless host, which the caller keeps.
std::unique_ptr<HeadlessHost> freshProgram(double startTimeOfDay = 43200.0);

// The input split at line ends (LF; a CR before it stays in the line).
std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size);

// Reports what went wrong and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fault(std::string_view what);

}  // namespace veldrox::fuzz
