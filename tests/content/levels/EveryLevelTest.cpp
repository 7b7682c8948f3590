// Every shipped level can be won: the autopilot drives each one headless, start to final stop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TestSupport.h"
#include "content/levels/LevelFile.h"
#include "engine/core/Log.h"
#include "content/scenes/LevelScenes.h"
#include "game/frontend/LevelSelection.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"

namespace {

// Result of one headless run. `trackHash` condenses the path driven, so that two runs can be
// compared without storing positions.
struct Drive {
    bool won = false;
    double seconds = 0;
    std::size_t trackHash = 0;
};

// Plays one level from a fresh engine to win, fail or time limit and checks the saved progress on
// the way out. Checks in here are EXPECT, since gtest's ASSERT macros work only in functions that
// return void.
Drive drive(int level) {
    game::resetStatics();
    engine::log::setWiringChecks(true);
    // The fault count is global, so it is cleared before the engine is built; the check near the
    // end then covers this drive alone.
    engine::log::resetWiringFaults();
    engine::Engine e({.headless = true});
    content::registerLevelScenes(e, {.printEvents = false, .autopilot = true});
    game::LevelSelection::level = level;
    e.loadSceneNow(content::levelSceneFor(level));
    auto file = content::loadLevelFile(content::levelFilePath(level));
    // The 20 s on top let the level's own clock run out first, and the bound ends a drive that
    // neither wins nor fails. A level of 90 s gets 110 s, or 6600 frames; an unreadable file falls
    // back to 420 s.
    double limit = (file ? file.level->levelTime : 400.0) + 20.0;
    Drive r;
    std::hash<float> h;
    for (long long f = 0; f < static_cast<long long>(limit * 60) && !game::LevelManager::isComplete; ++f) {
        e.frame();
        // Samples the bus twice per second of 60 frames. Multiplying by 31 before adding makes the
        // order of positions count, and overflow simply wraps as the type is unsigned.
        if (f % 30 == 0 && game::GameStart::instance) {
            auto* bus = game::at(game::GameStart::instance->buses, game::GameStart::instance->busIndex);
            if (bus) {
                glm::vec3 p = bus->transform.position();
                r.trackHash = r.trackHash * 31 + h(p.x) + 7 * h(p.z);
            }
        }
        if (game::LevelManager::isFail) break;
    }
    // Either flag counts, so a win already scored when the frame limit ends the loop is still a
    // win.
    r.won = game::LevelManager::isComplete || game::LevelManager::winBool;
    r.seconds = e.time().time;
    // Progress is stored as 1 under a key such as "Level3", and a missing key reads as 0. The
    // coins must equal this level's score exactly, so nothing may carry over from an earlier
    // drive.
    EXPECT_EQ(e.prefs().getInt("Level" + std::to_string(level)), r.won ? 1 : 0);
    if (file) {
        EXPECT_EQ(e.prefs().getInt("Coins"), r.won ? file.level->levelScore : 0);
    }
    // The shipped builders wire every reference the level's components use on the way to a win.
    EXPECT_EQ(engine::log::wiringFaults(), 0);
    game::resetStatics();
    return r;
}

// A level's file goes with its scene: playing level after level must not pile them up.
TEST(LevelScenes, ALevelFileLivesAsLongAsItsScene) {
    game::resetStatics();
    engine::Engine e({.headless = true});
    content::registerLevelScenes(e, {.printEvents = false, .autopilot = true});
    e.registerScene("Elsewhere", [](engine::Scene&) {});
    // A weak pointer watches level 2's file without keeping it alive; a shared one would itself
    // stop it from expiring.
    std::weak_ptr<const content::LevelFile> first;
    for (int level : {2, 3}) {
        game::LevelSelection::level = level;
        e.loadSceneNow(content::levelSceneFor(level));
        auto* holder = e.scene().findFirst<content::LevelFileHolder>(false);
        ASSERT_NE(holder, nullptr);
        // `holder` belongs to the current scene, so it is looked up again after each load and not
        // used past the next one.
        ASSERT_TRUE(holder->file);
        EXPECT_EQ(holder->file->level, level);
        if (level == 2) first = holder->file;
        e.frame();
    }
    EXPECT_TRUE(first.expired()) << "level 2's file outlived its scene";
    // The empty scene registers no holder, so finding one here would mean that something survived
    // the change.
    e.loadSceneNow("Elsewhere");
    EXPECT_EQ(e.scene().findFirst<content::LevelFileHolder>(false), nullptr);
    game::resetStatics();
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, AutopilotWinsItBeforeTheClockRunsOut) {
    Drive r = drive(GetParam());
    EXPECT_TRUE(r.won) << "level " << GetParam() << " not won after " << r.seconds << " s";
}

// Range leaves out its upper end, so this runs levels 1 to 20.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 21),
                         [](const auto& i) { return "level" + std::to_string(i.param); });

// Headless runs are deterministic: the same level driven twice takes the same path.
TEST(Determinism, TheSameDriveTwiceTakesTheSamePath) {
    // Each drive builds its own engine and resets the statics, so the second starts like the
    // first. The times are compared exactly, since equal steps must add up to equal bits.
    Drive a = drive(3), b = drive(3);
    EXPECT_EQ(a.trackHash, b.trackHash);
    EXPECT_EQ(a.seconds, b.seconds);
}

}  // namespace
