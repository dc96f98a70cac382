// Whole games on the headless host, driven by the simulator's scripts.
#include <gtest/gtest.h>

#include <sstream>

#include "support/scenario.h"
#include "world/ball_state.h"

namespace veldrox {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Splits on CR LF pairs alone, so a lone CR or LF stays inside its line and would show up in a
// comparison. Text after the last CR LF is not returned. For "a\r\n\r\n" the result is "a" and an
// empty line, with start ending at 5, the size. An empty string gives no lines and passes the
// check below.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_EQ(start, bytes.size()) << "the file ends with CR LF";
    return lines;
}

TEST(Scenario, MenuShowsTheTableAndAGameCanBePausedAndQuit) {
    const auto run = runScenarioFile("menu_pause_quit.sim", seeded(7));
    // Asserted, so that a script which did not end well stops the test here and prints its output,
    // rather than a series of missing texts below.
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_TRUE(contains(run.output, "  START GAME"));
    EXPECT_TRUE(contains(run.output, "H I G H    S C O R E S"));
    EXPECT_TRUE(contains(run.output, "SCORE   LEVEL   NAME"));
    EXPECT_TRUE(contains(run.output, "- PAUSED -"));
    EXPECT_TRUE(contains(run.output, "RETURN TO GAME"));
    EXPECT_TRUE(contains(run.output, "QUIT      GAME"));
}

TEST(Scenario, ALostGameTakesTheNameAndKeepsItInTheDataFile) {
    const auto run = runScenarioFile("lose_and_enter_name.sim", seeded(7));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_TRUE(contains(run.output, "G A M E   O V E R"));
    EXPECT_TRUE(contains(run.output, "YOU GOT A HIGH SCORE"));
    const auto lines = crlfLines(readFileBytes(run.directory + "/VELDROX.DAT"));
    // Asserted because the lines are indexed up to 13 below. Ten score entries come first, then
    // four lines of settings, the last three being one key each.
    ASSERT_EQ(lines.size(), 14u);
    // Score and level are compared up to the space after them; the name is left out.
    EXPECT_EQ(lines[0].substr(0, 12), "1000000 100 ");
    // 20000 beats only the tenth entry, which drops out.
    EXPECT_EQ(lines[8].substr(0, 10), "120000 20 ");
    // Compared whole, since the name runs to the end of the line and may hold a space itself.
    EXPECT_EQ(lines[9], "20000 1 Zed Quillon");
    EXPECT_EQ(lines[10], " 1 ");
    // The keys follow in the order rotate, turbo, magnets: space, W and D are the defaults.
    EXPECT_EQ(lines[11], " ");
    EXPECT_EQ(lines[12], "W");
    EXPECT_EQ(lines[13], "D");
}

TEST(Scenario, ALaserAcrossAnEmptyStripBecomesAWall) {
    const auto run = runScenarioFile("fire_wall.sim", seeded(1));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    const auto states = outputLines(run.output, "state ");
    ASSERT_EQ(states.size(), 1u);
    // The exact share is not pinned, just that the wall filled something.
    EXPECT_GT(std::stoi(stateValue(states[0], "filledPercent")), 0);
    EXPECT_EQ(stateValue(states[0], "lives"), "8");
    // The space after the 4 keeps a number such as 40 from matching. The prefix is eight
    // characters long, which is what substr(8) cuts off below to reach the coordinates.
    const auto walls = outputLines(run.output, "block 4 ");
    ASSERT_EQ(walls.size(), 1u);
    // The wall reaches from the top border to the bottom one.
    std::istringstream in(walls[0].substr(8));
    // Starting at 0 means that a line with too few numbers fails the comparisons below instead of
    // leaving a variable unset.
    int left = 0, top = 0, right = 0, bottom = 0;
    in >> left >> top >> right >> bottom;
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 348);
    EXPECT_EQ(left, 508 - 4);  // the vertical laser is 9 columns wide
    EXPECT_EQ(right, 517);
}

TEST(Scenario, AWindowThatLosesTheFocusPausesPlayAndOnlyPlay) {
    const auto run = runScenarioFile("focus_lost.sim", seeded(7));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_TRUE(contains(run.output, "- PAUSED -"));
    EXPECT_TRUE(contains(run.output, "RETURN TO GAME"));
    // The script prints two looks. The clock must differ between them, or the equal bonus and
    // balls would also fit two looks at the same moment.
    const auto states = outputLines(run.output, "state ");
    ASSERT_EQ(states.size(), 2u);
    // Two seconds apart on the clock, and the bonus has not fallen.
    EXPECT_NE(stateValue(states[0], "seconds"), stateValue(states[1], "seconds"));
    EXPECT_EQ(stateValue(states[0], "bonus"), stateValue(states[1], "bonus"));
    const auto balls = outputLines(run.output, "ball ");
    ASSERT_EQ(balls.size(), 4u);
    // Two balls are printed per look, so entries 0 and 2 are one ball and 1 and 3 the other. Whole
    // lines are compared, so a change in any printed value fails the test.
    EXPECT_EQ(balls[0], balls[2]);
    EXPECT_EQ(balls[1], balls[3]);
}

TEST(Scenario, AFilledLevelIsTalliedAndLeadsToTheNext) {
    const auto run = runScenarioFile("level_complete.sim", seeded(7));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_TRUE(contains(run.output, "TIME BONUS:"));
    // The figures here and in the next check belong to this script run with seed 7; a change in
    // how random numbers are used may alter them.
    EXPECT_TRUE(contains(run.output, "OVER-ACHIEVER: 3%"));
    EXPECT_TRUE(contains(run.output, "ISOLATION: 0/2 balls"));
    EXPECT_TRUE(contains(run.output, "TOTAL BONUS:"));
    EXPECT_TRUE(contains(run.output, "Click to continue..."));
}

TEST(Scenario, TheMainMenuOpensEachOfItsPages) {
    const auto run = runScenarioFile("menu_pages.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    // The prefix ties the title to row 1 of a page, so the same words on another row do not count.
    EXPECT_TRUE(contains(run.output, "text 01|INSTRUCTIONS "));
    EXPECT_TRUE(contains(run.output, "text 01|HOW TO PLAY "));
    EXPECT_TRUE(contains(run.output, "text 01|CONTROL SETUP "));
    EXPECT_TRUE(contains(run.output, "Rotate gun: SPACE"));
    EXPECT_TRUE(contains(run.output, "Pellam Vorstrand"));
    // Back at the main menu after the credits.
    const auto rows = outputLines(run.output, "text 03|");
    // Asserted because back() on an empty vector is undefined. The last row 3 printed is the
    // latest look at the screen.
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(contains(rows.back(), "START GAME"));
}

TEST(Scenario, ACustomGameTakesTheChosenBallsAtLevelFortySeven) {
    const auto run = runScenarioFile("custom_game.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_TRUE(contains(run.output, "TOTAL BALLS: 3 / 100"));
}

TEST(Scenario, AButtonDownAsTheCustomPageOpensAddsNoBall) {
    const auto run = runScenarioFile("menu_held_button.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    // The number in the prefix is a row of the page: 1 has the title, 11 the Swarm count and 22
    // the total. The same index in the three lists belongs to the same look, which is why the
    // sizes are asserted before the loop.
    const auto titles = outputLines(run.output, "text 01|");
    const auto swarms = outputLines(run.output, "text 11|");
    const auto totals = outputLines(run.output, "text 22|");
    ASSERT_EQ(titles.size(), 3u);
    ASSERT_EQ(swarms.size(), 3u);
    ASSERT_EQ(totals.size(), 3u);
    // Opened by a short click, then by a button held for a second and a half;
    // the third look follows a click made on the page.
    const char* const swarm[] = {"Swarm: 0 ", "Swarm: 0 ", "Swarm: 1 "};
    // The space that ends each expected text closes the number, so "Swarm: 10" would not pass for
    // "Swarm: 1 ".
    const char* const total[] = {"TOTAL BALLS: 0 / 100 ", "TOTAL BALLS: 0 / 100 ",
                                 "TOTAL BALLS: 1 / 100 "};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(contains(titles[i], "CUSTOM LEVEL"));
        EXPECT_TRUE(contains(swarms[i], swarm[i])) << swarms[i];
        EXPECT_TRUE(contains(totals[i], total[i])) << totals[i];
    }
}

TEST(Scenario, CodesTypedInARowAllCountWhileTheirTunesPlay) {
    const auto run = runScenarioFile("cheat_sounds.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    const auto states = outputLines(run.output, "state ");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(stateValue(states[0], "lives"), "8");
    // Five lives for each of the eighteen codes, counted as the last key is read.
    EXPECT_EQ(stateValue(states[1], "lives"), "98");
}

TEST(Scenario, AScoreClimbingPastZeroBringsNoLife) {
    const auto run = runScenarioFile("negative_score_lives.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    const auto states = outputLines(run.output, "state ");
    ASSERT_EQ(states.size(), 3u);
    // This check and the one on filledPercent make sure the case really arises: a score below
    // zero, then a gain of at least 10 * 10 = 100 points. Without them, unchanged lives would
    // prove little.
    EXPECT_LT(std::stoi(stateValue(states[0], "score")), 0);
    // The wall filled a tenth of the field or more, 10 points a percent.
    EXPECT_GE(std::stoi(stateValue(states[1], "filledPercent")), 10);
    EXPECT_EQ(stateValue(states[1], "lives"), "8");
    EXPECT_EQ(stateValue(states[2], "lives"), "8");
}

TEST(Scenario, AHomingBallInLineWithTheLaserDivesStraightAtIt) {
    const auto run = runScenarioFile("homing_in_line.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    const auto looks = outputLines(run.output, "ball 0 ");
    ASSERT_EQ(looks.size(), 3u);
    for (const std::string& look : looks) {
        SCOPED_TRACE(look);
        // Kind 8 is Homing.
        EXPECT_EQ(stateValue(look, "kind"), "8");
        // Lunging down at the laser below, without drifting sideways.
        EXPECT_EQ(stateValue(look, "dy"), "7");
        EXPECT_EQ(stateValue(look, "dx"), "0");
        // The first look is compared with itself; the other two must share its column, so the ball
        // kept its line between looks and not just at the moment of each.
        EXPECT_EQ(stateValue(look, "x"), stateValue(looks[0], "x"));
    }
}

TEST(Scenario, LevelTwelveLeadsToTheFirstBonusLevelAndThenToLevelThirteen) {
    const auto run = runScenarioFile("bonus_level.sim", seeded(3));
    ASSERT_EQ(run.status, sim::Ok) << run.output;
    EXPECT_TRUE(contains(run.output, "B O N U S   L E V E L   1"));
    EXPECT_TRUE(contains(run.output, "2500 points for every isolated ball."));
    EXPECT_TRUE(contains(run.output, "You have 30 seconds."));
    EXPECT_TRUE(contains(run.output, "BONUS LEVEL OVER"));
    const auto states = outputLines(run.output, "state ");
    ASSERT_EQ(states.size(), 2u);
    // The first look falls inside the bonus level, the second after it. Level 12 is followed by
    // 13, so the bonus level takes no number of its own, and the ball target goes from 100 to 8.
    EXPECT_EQ(stateValue(states[0], "bonusLevel"), "1");
    EXPECT_EQ(stateValue(states[0], "ballTarget"), "100");
    EXPECT_EQ(stateValue(states[1], "bonusLevel"), "0");
    EXPECT_EQ(stateValue(states[1], "level"), "13");
    EXPECT_EQ(stateValue(states[1], "ballTarget"), "8");
}

}  // namespace
}  // namespace veldrox
