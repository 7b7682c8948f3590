// Game time stands still behind every panel and advert that should hold it, and runs again after.
#include "scenarios/Scenario.h"

#include "content/scenes/LevelScenes.h"
#include "engine/render/Render.h"
#include "game/services/ads/DesktopAds.h"
#include "game/play/GameStart.h"

namespace scenario {
namespace {

class HeldTime : public Scenario {
protected:
    double timer() const { return game::GameStart::instance ? game::GameStart::instance->timer : -1.0; }
    // The countdown over `s` seconds of frames.
    double countdownOver(double s) {
        double before = timer();
        seconds(s);
        return before - timer();
    }
};

// Rain or snow in level 1: the weather instructions hold the game until they are closed.
TEST_F(HeldTime, TheWeatherInstructionsHoldLevelOne) {
    for (int mode : {4, 5}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        startLevel({.level = 1, .mode = mode, .autopilot = false});
        frames(2);
        ASSERT_TRUE(shown("ModeInstructionPanel"));
        std::string clockBefore = clock();
        EXPECT_DOUBLE_EQ(countdownOver(8), 0.0);
        EXPECT_EQ(clock(), clockBefore);
        EXPECT_TRUE(shown("LoadingPanel")) << "the loading phase runs on game time too";
        ASSERT_TRUE(tap("ModeInstructionCloseBtn"));
        EXPECT_FALSE(shown("ModeInstructionPanel"));
        EXPECT_NEAR(countdownOver(5), 5.0, 0.05);
    }
}

TEST_F(HeldTime, ThePausePanelHoldsTheGame) {
    startLevel({.level = 11, .autopilot = false});
    seconds(5);
    ASSERT_TRUE(tap("PauseBtn"));
    closeAdvert();  // pausing may show an interstitial first
    ASSERT_TRUE(shown("PausePanel"));
    frames(1);
    // Held, the world is kept as last drawn: it must not move, or the picture would lag.
    EXPECT_TRUE(engine.scene().environment().still);
    std::vector<glm::mat4> poses;
    for (auto* r : engine.scene().all<engine::MeshRenderer>()) poses.push_back(r->gameObject().transform.worldMatrix());
    EXPECT_DOUBLE_EQ(countdownOver(8), 0.0);
    std::size_t moved = 0, i = 0;
    for (auto* r : engine.scene().all<engine::MeshRenderer>())
        moved += i < poses.size() && r->gameObject().transform.worldMatrix() != poses[i++];
    EXPECT_EQ(moved, 0u) << "drawn objects moved while the game was held";
    ASSERT_TRUE(tap("ResumeBtn"));
    EXPECT_NEAR(countdownOver(5), 5.0, 0.05);
    EXPECT_FALSE(engine.scene().environment().still) << "played again, the world is drawn every frame";
}

// The interstitial shown as a level is chosen stays up into the level: its clock and loading
// phase wait for the close button, and run at full speed after it.
TEST_F(HeldTime, AFullScreenAdvertHoldsTimeAcrossTheSceneLoad) {
    engine.prefs().setInt("Level1", 1);  // opens level 11, in the second level scene
    openMainMenu();
    ASSERT_TRUE(runUntil([this] { return shown("PlayButton"); }, 10));
    seconds(6);  // the menu's loading phase, and time for the adverts to load
    ASSERT_TRUE(tap("PlayButton"));
    seconds(1);
    ASSERT_TRUE(shown("GarageBack")) << "not in the garage";
    ASSERT_TRUE(tap("SelectBus"));
    seconds(1);
    ASSERT_TRUE(shown("LevelsBack")) << "not on the level selection";
    content::registerLevelScenes(engine, {});
    ASSERT_TRUE(tap("LevelButton2"));  // slot 2 is level 11
    ASSERT_TRUE(runUntil([this] { return engine.scene().name() == "Level3"; }, 10))
        << "still in " << engine.scene().name() << " after " << engine.sceneRequests().size() << " scene requests";
    ASSERT_TRUE(shown(game::DesktopAds::kCloseButton)) << "no interstitial came with the level choice";
    frames(2);
    EXPECT_DOUBLE_EQ(countdownOver(6), 0.0);
    EXPECT_TRUE(shown("LoadingPanel"));
    ASSERT_TRUE(closeAdvert());
    EXPECT_NEAR(countdownOver(5), 5.0, 0.05);
    EXPECT_FALSE(shown("LoadingPanel"));
}

}  // namespace
}  // namespace scenario
