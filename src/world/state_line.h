#pragma once
// The program's state in one line, as the simulator prints it and a replay keeps it
// at its end: "state frame=... seconds=... where=... level=... score=..." with the
// frame count, the clock, the running loop and the values of the running game.
#include <string>
#include <utility>
#include <vector>

namespace veldrox {

// Each NAME and VALUE, in the line's order. Reads nothing from the host: the clock
// is its last reading (clockReading).
std::vector<std::pair<std::string, std::string>> stateValues();

// The whole line, without a line end.
std::string stateLine();

}  // namespace veldrox
