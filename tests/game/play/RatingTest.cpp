// The stars a run earns, the comfort meter behind one of them, and the bests kept per level.
#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "game/play/Rating.h"
#include "game/shared/SavedKeys.h"

namespace {

using game::RunFigures;

// Checks how a finished run is turned into stars, how the comfort meter drains and refills, and
// how the best stars and time of a level are stored and read back. The star rules run from a table
// of these cases, each pairing a run's figures with the stars it should earn. The meter and the
// bests are stepped through in order, so later expectations there build on the state left by
// earlier calls. Bests live in a preferences store held in memory, so each test starts with
// nothing saved.
struct StarCase {
    const char* what;
    RunFigures run;
    int stars;
};

TEST(StarRules, WinParAndComfortOverTheirEdges) {
    // The time star accepts equality (10 left against a par of 10 gives 2 stars), while the
    // comfort star needs strictly more than its line: 0.5 gives 1 star and 0.501 gives 2. A loss
    // cancels both.
    const StarCase cases[] = {
        {"a loss earns none however well driven", {.won = false, .timeLeft = 99, .par = 10, .lowestComfort = 1}, 0},
        {"a win alone", {.won = true, .timeLeft = 9.9f, .par = 10, .lowestComfort = 0.5f}, 1},
        {"time left exactly the par counts", {.won = true, .timeLeft = 10, .par = 10, .lowestComfort = 0.5f}, 2},
        {"a hair under the par does not", {.won = true, .timeLeft = 9.999f, .par = 10, .lowestComfort = 0.0f}, 1},
        {"comfort on its line is not above it", {.won = true, .timeLeft = 0, .par = 10, .lowestComfort = 0.5f}, 1},
        {"comfort just above its line", {.won = true, .timeLeft = 0, .par = 10, .lowestComfort = 0.501f}, 2},
        {"all three", {.won = true, .timeLeft = 30, .par = 10, .lowestComfort = 1}, 3},
        {"a par of zero is met by any win", {.won = true, .timeLeft = 0, .par = 0, .lowestComfort = 0}, 2},
        {"a line of zero is kept unless emptied",
         {.won = true, .timeLeft = 0, .par = 5, .lowestComfort = 0.01f, .comfortLine = 0},
         2},
    };
    for (const StarCase& c : cases) EXPECT_EQ(game::starsFor(c.run), c.stars) << c.what;
}

TEST(ComfortMeter, SmoothDrivingKeepsItAndHarshDrivingDrainsIt) {
    game::ComfortMeter m;
    for (int i = 0; i < 600; ++i) m.feel(1.5f, 1.0f / 60);  // on the edge of comfortable: no loss
    EXPECT_FLOAT_EQ(m.lowest(), 1.0f);

    // One second at the harsh limit costs the drain rate; twice as far past it costs more.
    for (int i = 0; i < 60; ++i) m.feel(3.0f, 1.0f / 60);
    EXPECT_NEAR(m.level(), 1.0f - m.limits.drainPerSecond, 1e-4f);
    float afterHarsh = m.level();
    // The drain grows linearly from the comfortable 1.5: 6.0 lies 4.5 past it, three times the 1.5
    // between comfortable and harsh, so half a second costs 1.5 drain rates. With the second
    // before it that makes 2.5 rates, which must not empty the meter, or the floor at zero would
    // spoil the difference.
    m.feel(6.0f, 0.5f);
    EXPECT_NEAR(afterHarsh - m.level(), 0.5f * m.limits.drainPerSecond * 3, 1e-4f);

    // A hard stop's worth of jolts never drives it below empty, and it never recovers past full.
    m.feel(1000.0f, 60.0f);
    EXPECT_EQ(m.level(), 0.0f);
    m.recover(1000.0f);
    EXPECT_EQ(m.level(), 1.0f);
    EXPECT_EQ(m.lowest(), 0.0f) << "the lowest stays the lowest of the run";

    game::ComfortMeter n;
    // NaN would spread through the arithmetic, and a negative time would turn drain into gain, so
    // both have to be turned away before they reach the level.
    n.feel(std::nanf(""), 1.0f);
    n.feel(10.0f, -1.0f);
    EXPECT_EQ(n.level(), 1.0f) << "a step without a meaning changes nothing";
}

TEST(LevelBests, KeepTheMostStarsAndTheShortestTime) {
    auto prefs = engine::PrefsStore::inMemory();
    game::RunRecord first = game::recordRun(*prefs, 4, 2, 61.24f);
    EXPECT_TRUE(first.newBest);
    EXPECT_EQ(prefs->getInt("Stars4"), 2);
    // Times are stored as whole tenths of a second: 61.24 s becomes 612.
    EXPECT_EQ(prefs->getInt("Best4"), 612);

    // Stars and time are judged apart: this run raises the stars from 2 to 3, while its 700 tenths
    // leave the 612 standing.
    game::RunRecord slower = game::recordRun(*prefs, 4, 3, 70.0f);
    EXPECT_FALSE(slower.newBest);
    EXPECT_EQ(slower.previousBest, 612);
    EXPECT_EQ(prefs->getInt("Stars4"), 3);
    EXPECT_EQ(prefs->getInt("Best4"), 612);

    game::RunRecord faster = game::recordRun(*prefs, 4, 1, 55.0f);
    EXPECT_TRUE(faster.newBest);
    EXPECT_EQ(faster.bestStars, 3);
    EXPECT_EQ(prefs->getInt("Stars4"), 3) << "fewer stars never lower the best";
    EXPECT_EQ(prefs->getInt("Best4"), 550);
}

TEST(LevelBests, StoredValuesOutOfRangeReadAsNone) {
    auto prefs = engine::PrefsStore::inMemory();
    const std::pair<int, int> stars[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 0}, {INT32_MIN, 0}};
    for (auto [stored, read] : stars) {
        prefs->setInt(game::keys::stars(7), stored);
        EXPECT_EQ(game::savedStars(*prefs, 7), read) << stored;
    }
    // A best reads back from 1 to 9000 tenths, so 900 s is the longest that counts.
    const std::pair<int, int> bests[] = {{0, 0}, {-5, 0}, {1, 1}, {9000, 9000}, {9001, 0}, {INT32_MAX, 0}};
    for (auto [stored, read] : bests) {
        prefs->setInt(game::keys::best(7), stored);
        EXPECT_EQ(game::savedBestTenths(*prefs, 7), read) << stored;
    }
    // A damaged best is beaten by any run and replaced; a level out of range writes nothing.
    prefs->setInt(game::keys::best(7), -3);
    EXPECT_TRUE(game::recordRun(*prefs, 7, 1, 80.0f).newBest);
    EXPECT_EQ(prefs->getInt("Best7"), 800);
    // A refused level that still wrote something would add keys of its own, so the count must not
    // move across the loop.
    std::size_t before = prefs->values().size();
    for (int level : {0, 21, -1, INT32_MAX}) {
        game::recordRun(*prefs, level, 3, 10.0f);
        EXPECT_EQ(game::savedStars(*prefs, level), 0);
    }
    EXPECT_EQ(prefs->values().size(), before);
}

}  // namespace
