// The World holds the whole state of the program: after a game, one reset brings
// every state group back to its start value.
#include "world/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "support/scenario.h"

namespace veldrox {
namespace {

TEST(World, AResetAfterAGameBringsEveryStateGroupBackToItsStart) {
    // A lost game with a high score entered, a custom game and a bonus level.
    for (const std::string script :
         {"lose_and_enter_name.sim", "custom_game.sim", "bonus_level.sim"}) {
        SCOPED_TRACE(script);
        const auto run = runScenarioFile(script, seeded(7));
        ASSERT_EQ(run.status, sim::Ok) << run.output;
        const auto fresh = std::make_unique<World>();
        EXPECT_FALSE(*fresh == world) << "the game leaves its marks on the world";
        HeadlessHost host{43200.0};
        resetProgram(host);
        EXPECT_TRUE(*fresh == world);
        EXPECT_EQ(game.lives, 8);
        EXPECT_EQ(highScores[0].name, "");
        EXPECT_EQ(whereNow, std::string("start"));
    }
}

TEST(World, AGameAfterAResetPlaysExactlyAsTheFirstOne) {
    const auto first = runScenarioFile("fire_wall.sim", seeded(1));
    ASSERT_EQ(first.status, sim::Ok) << first.output;
    const auto afterFirst = std::make_unique<World>(world);
    const auto second = runScenarioFile("fire_wall.sim", seeded(1));
    ASSERT_EQ(second.status, sim::Ok) << second.output;
    EXPECT_EQ(second.output, first.output);
    EXPECT_TRUE(*afterFirst == world);
}

}  // namespace
}  // namespace veldrox
