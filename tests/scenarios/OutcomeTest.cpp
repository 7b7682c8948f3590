// How a level ends, as the player sees it on the shipped levels.
#include "scenarios/Scenario.h"

#include "engine/prefs/PrefsStore.h"
#include "game/passengers/dropMove.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/shared/SavedKeys.h"
#include "game/vehicle/ChaseCamera.h"

namespace scenario {
namespace {

class WonLevel : public Scenario, public ::testing::WithParamInterface<int> {};

// However long the player stays on the complete panel, the clock stands and nothing fails.
TEST_P(WonLevel, StaysWonWhileThePlayerWaits) {
    startLevel({.level = GetParam()});
    ASSERT_TRUE(runUntil([] { return game::LevelManager::isComplete; }, 400));
    frames(2);
    ASSERT_TRUE(shown("CompletePanel"));
    std::string stopped = clock();
    EXPECT_TRUE(closeAdvert()) << "the level's end shows a full-screen advert";
    for (int s = 0; s < 120; ++s) {
        seconds(1);
        closeAdvert();
    }
    EXPECT_EQ(clock(), stopped);
    EXPECT_TRUE(shown("CompletePanel"));
    EXPECT_FALSE(shown("FailPanel"));
    EXPECT_FALSE(shown("TimeUpImg"));
    EXPECT_FALSE(game::LevelManager::isFail);
}

INSTANTIATE_TEST_SUITE_P(Levels, WonLevel, ::testing::Values(1, 11, 20),
                         [](const auto& i) { return "level" + std::to_string(i.param); });

struct FinalWalk {
    int level;
    float secondsLeft;  // on the clock as the final stop's door opens
    bool won;
};

class TheFinalWalk : public Scenario, public ::testing::WithParamInterface<FinalWalk> {};

// The last passenger needs about 1.8 s to reach the kerb: whichever outcome comes first stands
// alone, and what is stored is what the player is shown.
TEST_P(TheFinalWalk, EndsInExactlyOneOutcome) {
    const FinalWalk& c = GetParam();
    startLevel({.level = c.level, .coins = 300});
    auto finalDoorOpen = [this] {
        if (!game::dropMove::isBack) return false;
        for (auto* d : engine.scene().all<game::dropMove>())
            if (d->isComplete && d->gameObject().isLive()) return true;
        return false;
    };
    ASSERT_TRUE(runUntil(finalDoorOpen, 400)) << "the autopilot never reached the final stop";
    game::GameStart::instance->timer = c.secondsLeft;  // as if the player had arrived this late
    int reward = game::GameStart::instance->levelScore;
    for (int s = 0; s < 12; ++s) {
        seconds(1);
        closeAdvert();
    }
    bool complete = shown("CompletePanel"), failed = shown("FailPanel");
    EXPECT_EQ(complete, c.won);
    EXPECT_NE(complete, failed) << "complete " << complete << ", fail " << failed;
    EXPECT_EQ(shown("TimeUpImg"), !c.won);
    EXPECT_EQ(engine.prefs().getInt(game::keys::level(c.level)), complete ? 1 : 0);
    EXPECT_EQ(engine.prefs().getInt(game::keys::Coins), complete ? 300 + reward : 300);
}

INSTANTIATE_TEST_SUITE_P(Levels, TheFinalWalk,
                         ::testing::Values(FinalWalk{1, 1.0f, false}, FinalWalk{7, 1.0f, false},
                                           FinalWalk{11, 0.5f, false}, FinalWalk{1, 3.0f, true}),
                         [](const auto& i) {
                             return "level" + std::to_string(i.param.level) + (i.param.won ? "_won" : "_timeUp");
                         });

// The chase camera looks 1.3° to the left of bus 0's heading, straight along the others'.
TEST_F(Scenario, TheLevelTrimsTheChaseViewForTheSmallestBus) {
    for (int b : {0, 1, 3}) {
        startLevel({.level = 2, .bus = b, .autopilot = false});
        frames(2);
        engine::GameObject* cam = engine.scene().findWithTag("MainCamera");
        ASSERT_NE(cam, nullptr);
        EXPECT_FLOAT_EQ(cam->getComponent<game::ChaseCamera>()->headingTrim, b == 0 ? -1.3f : 0.0f) << "bus " << b;
    }
}

}  // namespace
}  // namespace scenario
