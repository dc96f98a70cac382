#include "play/scoring.h"

#include <cmath>

#include "play/block_table.h"
#include "shell/world/world.h"

namespace veldrox {
namespace {

// The lives a counter stepping from `from` + 1 up to `to` meets at multiples of
// 50000. A counter starting from a half point never meets a whole multiple.
double extraLivesBetween(double from, double to) {
    if (from != std::floor(from)) return 0;
    return std::floor(to / kPointsPerExtraLife) - std::floor(from / kPointsPerExtraLife);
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
