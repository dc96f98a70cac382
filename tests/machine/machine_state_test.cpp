// The Machine holds the whole state of the machine: one reset brings every state
// group back to its start, and nothing is left pointing at a host that is gone.
#include "machine/machine_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/input_events.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "screens/game_icon.h"
#include "support/fresh_program.h"
#include "support/scenario.h"
#include "world/world.h"

namespace veldrox {
namespace {

// The machine as a reset on a host of its own leaves it, that host aside.
std::unique_ptr<Machine> freshMachine() {
    HeadlessHost host{43200.0};
    resetProgram(host);
    auto fresh = std::make_unique<Machine>(machine);
    fresh->host = nullptr;
    return fresh;
}

TEST(MachineState, AResetAfterAGameBringsEveryStateGroupBackToItsStart) {
    const auto fresh = freshMachine();
    const auto run = runScenarioFile("custom_game.sim", seeded(7));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_FALSE(machine.screen == fresh->screen) << "the game leaves its marks on the machine";
    EXPECT_FALSE(machine.pacing == fresh->pacing);
    HeadlessHost host{43200.0};
    resetProgram(host);
    EXPECT_EQ(machine.host, &host);
    const auto now = std::make_unique<Machine>(machine);
    now->host = nullptr;
    EXPECT_TRUE(*fresh == *now);
}

class Tap : public InputTap {
  public:
    bool pass(const InputEvent&) override { return true; }
};

TEST(MachineState, AResetKeepsTheInputTapAndTakesTheNewHost) {
    // A recording or a replay installs its tap before the program's reset.
    Tap tap;
    const auto first = std::make_unique<HeadlessHost>();
    const auto second = std::make_unique<HeadlessHost>();
    resetProgram(*first);
    setInputTap(&tap);
    resetProgram(*second);
    EXPECT_EQ(machine.inputTap, &tap);
    EXPECT_EQ(machine.host, second.get());
    setInputTap(nullptr);
}

TEST(MachineState, AHostOrATapThatGoesLeavesTheMachineWithout) {
    auto host = std::make_unique<HeadlessHost>();
    auto tap = std::make_unique<Tap>();
    resetProgram(*host);
    setInputTap(tap.get());
    tap.reset();
    EXPECT_EQ(machine.inputTap, nullptr);
    host.reset();
    EXPECT_EQ(machine.host, nullptr);
}

using GameIcon = FreshProgram;

TEST_F(GameIcon, DrawingTheIconLeavesTheProgramOnItsOwnHostAsItWas) {
    selectPages(1, 0);
    fillBox(10, 10, 40, 40, 4);
    game.lives = 3;
    const auto machineBefore = std::make_unique<Machine>(machine);
    const auto worldBefore = std::make_unique<World>(world);
    ASSERT_EQ(gameIconPixels(16).size(), 16u * 16u * 3u);
    EXPECT_EQ(machine.host, &host);
    EXPECT_TRUE(*machineBefore == machine);
    EXPECT_TRUE(*worldBefore == world);
    // The program's own host still gets the frames (a sanitized build would catch a
    // frame shown on the icon's host, gone with the icon).
    const long long presents = host.presentCount();
    showDrawingPage();
    EXPECT_EQ(host.presentCount(), presents + 1);
}

TEST(GameIconBeforeAnyReset, LeavesTheMachineWithoutAHost) {
    machine = Machine{};
    ASSERT_FALSE(gameIconPixels(8).empty());
    EXPECT_EQ(machine.host, nullptr);
    EXPECT_TRUE(Machine{} == machine);
}

}  // namespace
}  // namespace veldrox
