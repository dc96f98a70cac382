#pragma once
// Names for the temporary file a save writes before it takes the saved file's place.
#include <cstdint>
#include <string>

namespace veldrox {

// A name beside `path` that nobody can foretell and no copy of the program is likely
// to pick at the same moment: the system's random bits, the process and the clock,
// drawn afresh for each name, so nothing is counted from one name to the next.
// Exclusive creation settles the rest.
std::string temporaryNameFor(const std::string& path, int attempt, std::uint64_t processId);

}  // namespace veldrox
