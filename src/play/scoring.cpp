#include "play/scoring.h"

#include <algorithm>
#include <cmath>

#include "play/block_table.h"
#include "world/game_state.h"
#include "world/lives_rules.h"
#include "world/play_state.h"

namespace veldrox {
namespace {

// The lives a counter stepping from `from` + 1 up to `to` meets at the multiples
// of kPointsPerExtraLife above 0 (0 itself brings none). A counter starting from a
// half point never meets a whole multiple.
double extraLivesBetween(double from, double to) {
    if (from != std::floor(from)) return 0;
    const auto livesUpTo = [](double score) {
        return std::max(0.0, std::floor(score / kPointsPerExtraLife));
    };
    return livesUpTo(to) - livesUpTo(from);
}

double fillPointsPerPercent() {
    if (game.level < 5) return 10;
    return 10 * std::floor(game.level / 5);
}

}  // namespace

void grantExtraLives() {
    if (game.score > scoring.countedScore)
        game.lives += extraLivesBetween(scoring.countedScore, game.score);
    scoring.countedScore = game.score;
}

void countExtraLivesFrom(double score) {
    scoring.countedScore = score;
}

void updateFilledPercent() {
    field.filledPercent = static_cast<i16>(filledPercentOf(field.filledArea));
}

void payFillPoints() {
    const int percent = field.filledPercent;
    if (percent > scoring.paidPercent)
        game.score += (percent - scoring.paidPercent) * fillPointsPerPercent();
    scoring.paidPercent = percent;
}

}  // namespace veldrox
