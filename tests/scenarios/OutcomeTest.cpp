// How a level ends, as the player sees it on the shipped levels.
#include "scenarios/Scenario.h"

#include "game/play/GameStart.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/LevelManager.h"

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
