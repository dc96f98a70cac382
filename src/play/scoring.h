#pragma once
// The points and lives that follow from the score and the filled share. They run in
// the status bar's rules step (balls/status_rules.h), before it shows what they changed.
namespace veldrox {

// Every multiple of kPointsPerExtraLife above 0 the score has passed since it was last
// counted brings a life; a count that started from a half point meets none.
void grantExtraLives();
// Extra lives are counted from `score` on: a new game counts from its own score,
// not from the one the last game ended with.
void countExtraLivesFrom(double score);
// The filled area as a percentage of the field (filledPercent).
void updateFilledPercent();
// Points for every percent filled beyond what was already paid for: 10 a percent up
// to level 9, then 10 more every five levels. A share that fell (a new level) is
// paid for again from there.
void payFillPoints();

}  // namespace veldrox
