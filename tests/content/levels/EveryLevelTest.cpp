// Every shipped level can be won: the autopilot drives each one headless, start to final stop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "content/levels/LevelFile.h"
#include "content/world/BusModels.h"
#include "engine/core/Log.h"
#include "content/scenes/LevelScenes.h"
#include "game/frontend/LevelSelection.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/crash.h"
#include "game/shared/SavedKeys.h"
#include "game/vehicle/ChaseCamera.h"

namespace {

struct Drive {
    bool won = false;
    double seconds = 0;
    std::size_t trackHash = 0;
    // Where the bus stood still longest, and from when: the spot to look at when it loses.
    glm::vec3 stuckAt{0.0f};
    double stuckFrom = 0, stuckFor = 0;
    std::string struck;  // what the last crash hit
    // The longest run of frames in which scenery stood between the chase view and the bus.
    double longestBlocked = 0;
    glm::vec3 blockedAt{0.0f};
};

// Follows the chase view's line of sight to the bus, frame by frame, against the solid scenery.
struct SightLine {
    game::CameraClearance scenery;
    double blockedFor = 0;

    void check(engine::Scene& scene, double dt, Drive& r) {
        auto* cam = scene.findFirst<game::ChaseCamera>();
        if (!cam || !cam->enabled || !cam->target) return;
        if (!scenery.gathered()) scenery.gather(scene);
        glm::vec3 lens = cam->gameObject().transform.position();
        if (scenery.sweep(lens, cam->lookPoint(), 0.0f) < 1.0f) {
            blockedFor += dt;
            if (blockedFor > r.longestBlocked) r.longestBlocked = blockedFor, r.blockedAt = lens;
        } else {
            blockedFor = 0;
        }
    }
};

Drive drive(int level, int bus = 0) {
    game::resetStatics();
    engine::log::setWiringChecks(true);
    engine::log::resetWiringFaults();
    engine::Engine e({.headless = true});
    content::registerLevelScenes(e, {.printEvents = false, .autopilot = true});
    e.prefs().setInt(game::keys::Bus, bus);
    game::LevelSelection::level = level;
    e.loadSceneNow(game::levels::sceneFor(level));
    auto file = content::loadLevelFile(content::levelFilePath(level));
    double limit = (file ? file.level->levelTime : 400.0) + 20.0;
    Drive r;
    std::hash<float> h;
    glm::vec3 still{0.0f};
    double stillSince = 0;
    SightLine sight;
    for (long long f = 0; f < static_cast<long long>(limit * 60) && !game::LevelManager::isComplete; ++f) {
        e.frame();
        sight.check(e.scene(), e.time().dt(), r);
        if (f % 30 == 0 && game::GameStart::instance) {
            auto* b = game::at(game::GameStart::instance->buses, game::GameStart::instance->busIndex);
            if (b) {
                glm::vec3 p = b->transform.position();
                r.trackHash = r.trackHash * 31 + h(p.x) + 7 * h(p.z);
                double now = e.time().time;
                if (glm::distance(p, still) > 1.0f) still = p, stillSince = now;
                if (now - stillSince > r.stuckFor)
                    r.stuckFor = now - stillSince, r.stuckFrom = stillSince, r.stuckAt = p;
            }
        }
        if (game::LevelManager::isFail) break;
    }
    if (auto* gs = game::GameStart::instance) {
        auto* b = game::at(gs->buses, gs->busIndex);
        auto* hit = b ? b->getComponent<game::crash>() : nullptr;
        if (hit && hit->DISABLE) r.struck = hit->DISABLE->gameObject().name;
    }
    r.won = game::LevelManager::isComplete || game::LevelManager::winBool;
    r.seconds = e.time().time;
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
    std::weak_ptr<const content::LevelFile> first;
    for (int level : {2, 3}) {
        game::LevelSelection::level = level;
        e.loadSceneNow(game::levels::sceneFor(level));
        auto* holder = e.scene().findFirst<content::LevelFileHolder>(false);
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->file);
        EXPECT_EQ(holder->file->level, level);
        if (level == 2) first = holder->file;
        e.frame();
    }
    EXPECT_TRUE(first.expired()) << "level 2's file outlived its scene";
    e.loadSceneNow("Elsewhere");
    EXPECT_EQ(e.scene().findFirst<content::LevelFileHolder>(false), nullptr);
    game::resetStatics();
}

// Every bus a player can buy drives through every level.
class EveryLevel : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(EveryLevel, AutopilotWinsItBeforeTheClockRunsOut) {
    auto [level, bus] = GetParam();
    Drive r = drive(level, bus);
    EXPECT_TRUE(r.won) << "level " << level << " bus " << bus << (r.struck.empty() ? "" : " after striking " + r.struck)
                       << " after " << r.seconds << " s; longest stand " << r.stuckFor << " s from " << r.stuckFrom
                       << " s at (" << r.stuckAt.x << ", " << r.stuckAt.z << ")";
    // The chase view keeps the bus in sight: scenery may cross the line only in passing.
    EXPECT_LE(r.longestBlocked, 0.2) << "level " << level << " bus " << bus << ": the view was blocked for "
                                     << r.longestBlocked << " s at (" << r.blockedAt.x << ", " << r.blockedAt.y << ", "
                                     << r.blockedAt.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Combine(::testing::Range(1, 21), ::testing::Range(0, content::world::kBusCount)),
                         [](const auto& i) {
                             return "level" + std::to_string(std::get<0>(i.param)) + "_bus" +
                                    std::to_string(std::get<1>(i.param));
                         });

// Headless runs are deterministic: the same level driven twice takes the same path.
TEST(Determinism, TheSameDriveTwiceTakesTheSamePath) {
    // Each drive builds its own engine and resets the statics, so the second starts like the
    // first. The times are compared exactly, since equal steps must add up to equal bits.
    Drive a = drive(3), b = drive(3);
    EXPECT_EQ(a.trackHash, b.trackHash);
    EXPECT_EQ(a.seconds, b.seconds);
}

}  // namespace
