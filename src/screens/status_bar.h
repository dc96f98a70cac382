#pragma once
// The status bar at the right of the playfield.
namespace veldrox {

enum class StatusMode { Update = 0, Full = 1, Multiplier = 2, Quiet = 3, Score = 4 };

void updateStatusBar(StatusMode mode);

void resetStatusBar();

}  // namespace veldrox
