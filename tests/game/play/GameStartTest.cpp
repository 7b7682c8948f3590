// The level controller: countdown, time-up, fail and win sequences, coins and completion keys.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "game/frontend/LevelSelection.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/world/movingCars.h"

namespace {

using engine::GameObject;
using engine::Scene;
using game::GameStart;

// One level set-up: four buses, pictures, a clock, a camera, a warning volume.
class GameStartTest : public testing_support::SceneFixture {
protected:
    // These pointers are borrowed: the scene owns the objects, and the fields stay null until
    // make() has built it.
    GameStart* gs = nullptr;
    GameObject *timeUp = nullptr, *winImg = nullptr, *failImg = nullptr, *failImg1 = nullptr, *warnPanel = nullptr;
    GameObject* clock = nullptr;
    engine::UIText* timer = nullptr;
    std::vector<GameObject*> buses, particles;
    game::ChaseCamera* cam = nullptr;

    // The three settings are captured by value, because the scene keeps the builder and may run it
    // after make() has returned. The remaining capture serves to reach the fixture's own fields.
    void make(float levelTime = 75.0f, int levelScore = 100, int level = 1) {
        build([&, levelTime, levelScore, level](Scene& s) {
            GameObject& start = s.create("StartCube");
            start.transform.localPosition = {5, 0, 7};
            // A quarter turn about the vertical axis points the marker's forward along +x, which
            // the start test expects to find on the bus.
            start.transform.setEulerAngles({0, 90, 0});
            for (int i = 0; i < 4; ++i) {
                GameObject& b = s.create("Bus" + std::to_string(i));
                b.addComponent<engine::Rigidbody>();
                // Buses and particles start hidden, so one found live later was switched on by the
                // level code and not by the set-up.
                b.setActive(false);
                buses.push_back(&b);
                GameObject& p = s.create("Particles" + std::to_string(i));
                p.setActive(false);
                particles.push_back(&p);
            }
            GameObject& c = s.create("MainCamera");
            c.tag = "MainCamera";
            cam = &c.addComponent<game::ChaseCamera>();
            clock = &s.create("Clock");
            clock->addComponent<engine::TweenPlayer>();
            timer = &s.create("Timer").addComponent<engine::UIText>();
            auto hidden = [&](const char* n) {
                GameObject& g = s.create(n);
                g.setActive(false);
                return &g;
            };
            timeUp = hidden("TimeUp");
            winImg = hidden("Win");
            failImg = hidden("Fail");
            failImg1 = hidden("Fail1");
            // The warning panel starts live, unlike the pictures, so that a test can see it being
            // taken down.
            warnPanel = &s.create("WarningPanel");
            s.create("Warning").addComponent<game::WarningScript>().warningPannel = warnPanel;
            gs = &s.create("Level").addComponent<GameStart>();
            gs->levelTime = levelTime;
            gs->levelScore = levelScore;
            gs->level = level;
            gs->clock = clock;
            gs->timeUpImg = timeUp;
            gs->winImg = winImg;
            gs->failImg = failImg;
            gs->failImg1 = failImg1;
            gs->timerTxt = timer;
            gs->buses = buses;
            gs->particles = particles;
            gs->startCube = &start;
        });
        // Set by hand once the scene stands, so that the static names this scene's component and
        // not one from an earlier make().
        game::WarningScript::instance = scene().findByName("Warning")->getComponent<game::WarningScript>();
    }
    // A held bus is one whose body is kinematic, so forces no longer move it.
    bool held(int bus) const { return buses[bus]->getComponent<engine::Rigidbody>()->isKinematic(); }
};

// Bus 2 is stored, so showing bus 0 regardless of the setting would fail here. Position, heading,
// camera target and camera offsets are all checked after a single frame.
TEST_F(GameStartTest, LevelStartShowsTheChosenBusOnTheStartMarker) {
    prefs().setInt("Bus", 2);
    make();
    frames(1);
    EXPECT_EQ(GameStart::instance, gs);
    EXPECT_TRUE(buses[2]->isLive());
    EXPECT_FALSE(buses[0]->isLive());
    EXPECT_NEAR(glm::distance(buses[2]->transform.position(), glm::vec3(5, 0, 7)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(buses[2]->transform.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(cam->target, buses[2]);
    EXPECT_FLOAT_EQ(cam->distance, 10.0f);
    EXPECT_FLOAT_EQ(cam->height, 4.0f);
}

// One stored setting, the index that should be played for it, and the chase distance that goes
// with that bus: 7.5 for bus 0 and 10 for the others tried.
struct BusCase {
    int stored;
    int shown;
    float distance;
};
class GameStartBusTest : public GameStartTest, public ::testing::WithParamInterface<BusCase> {};

// A stored bus outside 0..3 plays as bus 0 instead of indexing past the list.
TEST_P(GameStartBusTest, ChaseDistanceAndShownBusFollowTheStoredBus) {
    prefs().setInt("Bus", GetParam().stored);
    make();
    frames(1);
    EXPECT_EQ(gs->busIndex, GetParam().shown);
    // Indexed with the expected bus and not with busIndex, so a wrong busIndex fails the check
    // above without reading past the list.
    EXPECT_TRUE(buses[GetParam().shown]->isLive());
    EXPECT_FLOAT_EQ(cam->distance, GetParam().distance);
}
// The values sit on both sides of the range: 3 is the last valid index, 4 the first past the end,
// -1 the one just below, and 99 lies far outside.
INSTANTIATE_TEST_SUITE_P(Buses, GameStartBusTest,
                         ::testing::Values(BusCase{0, 0, 7.5f}, BusCase{1, 1, 10.0f}, BusCase{3, 3, 10.0f},
                                           BusCase{4, 0, 7.5f}, BusCase{-1, 0, 7.5f}, BusCase{99, 0, 7.5f}),
                         [](const auto& i) {
                             // Test names may not hold a minus sign, so -1 becomes
                             // "stored_minus1".
                             int v = i.param.stored;
                             return "stored_" + (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST_F(GameStartTest, CountdownReadsMinutesColonSecondsAndTurnsRedInTheLastTenSeconds) {
    make(75.0f);
    frames(1);
    EXPECT_EQ(timer->text, "01:15");
    EXPECT_FALSE(clock->getComponent<engine::TweenPlayer>()->isPlaying());
    // 65.6 s pass, which leaves about 9.4 s. The fraction is dropped, giving 09, and 9.4 lies far
    // enough from a whole second that a frame more or less does not change the digits.
    seconds(75.0 - 9.4);
    EXPECT_EQ(timer->text, "00:09");
    EXPECT_EQ(timer->color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(clock->getComponent<engine::TweenPlayer>()->isPlaying());
    // The statics carry the same two halves as the text on screen, already padded to two digits.
    EXPECT_EQ(GameStart::mintStatic, "00");
    EXPECT_EQ(GameStart::secStatic, "09");
}

// The level lasts three seconds and is left to run out. No bus is stored, so bus 0 is the one that
// gets held.
TEST_F(GameStartTest, TimeUpFreezesShowsPictureRequestsFailSoundOnceAndFailPanelLater) {
    make(3.0f);
    frames(1);
    seconds(3.0);
    frames(1);  // float countdown: the frame on which it reaches zero
    EXPECT_EQ(timer->text, "00:00");
    EXPECT_TRUE(GameStart::timerPaused);
    EXPECT_TRUE(timeUp->isLive());
    EXPECT_TRUE(held(0));
    EXPECT_TRUE(game::movingCars::moveCarBool);
    EXPECT_FALSE(warnPanel->isLive());
    EXPECT_FALSE(clock->getComponent<engine::TweenPlayer>()->isPlaying());
    EXPECT_TRUE(game::SoundControl::failAudioBool);
    game::SoundControl::failAudioBool = false;  // the sound controller took the request
    // The two waits bracket the delay: no fail request after 2.4 s, but one by 2.6 s.
    seconds(2.4);
    EXPECT_FALSE(game::LevelManager::isFail);
    seconds(0.2);
    EXPECT_TRUE(game::LevelManager::isFail);
    // The flag was lowered by hand above, so if it is up again after ten more seconds, a second
    // request was made.
    seconds(10);
    EXPECT_FALSE(game::SoundControl::failAudioBool) << "the fail sound is requested once per level";
    EXPECT_EQ(timer->text, "00:00");
}

// The reward is added to the balance, 350 + 100 = 450, in the same frame that stores Level1 and
// shows the picture. The panel request follows later.
TEST_F(GameStartTest, WinPaysTheRewardStoresCompletionAndOpensTheCompletePanelLater) {
    prefs().setInt("Coins", 350);
    make(75.0f, 100, 1);
    frames(1);
    seconds(10);
    // Raising the static is how a win reaches the controller, which acts on it in the next frame.
    GameStart::winBool = true;
    frames(1);
    EXPECT_EQ(prefs().getInt("Coins"), 450);
    EXPECT_EQ(prefs().getInt("Level1"), 1);
    EXPECT_EQ(GameStart::perLevelscore, 100);
    EXPECT_TRUE(winImg->isLive());
    EXPECT_TRUE(particles[0]->isLive());
    EXPECT_TRUE(game::SoundControl::winAudioBool);
    // The complete panel is requested between 3.9 and 4.1 s after the win, and by then the picture
    // and particles are hidden again.
    seconds(3.9);
    EXPECT_FALSE(game::LevelManager::isComplete);
    seconds(0.2);
    EXPECT_TRUE(game::LevelManager::isComplete);
    EXPECT_FALSE(winImg->isLive());
    EXPECT_FALSE(particles[0]->isLive());
    EXPECT_EQ(prefs().getInt("Coins"), 450) << "the win pays once";
}

// 2147483600 + 100 would pass the largest int by 53, so the balance has to stop at 2147483647
// instead of turning negative.
TEST_F(GameStartTest, AWinNeverWrapsAFullBalance) {
    prefs().setInt("Coins", 2147483600);
    make(75.0f, 100, 1);
    frames(1);
    GameStart::winBool = true;
    frames(1);
    EXPECT_EQ(prefs().getInt("Coins"), 2147483647);
}

// The level set on the controller, the level chosen in the menu, and the keys expected from the
// pair, in ascending order.
struct KeyCase {
    int sceneLevel;
    int chosenLevel;
    std::vector<std::string> stored;
};
class CompletionKeyTest : public GameStartTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CompletionKeyTest, CompletionKeyComesFromSceneLevelOneToFiveOrChosenLevelSixToTwenty) {
    game::LevelSelection::level = GetParam().chosenLevel;
    make(75.0f, 100, GetParam().sceneLevel);
    frames(1);
    GameStart::winBool = true;
    frames(1);
    std::vector<std::string> stored;
    // Reading all twenty keys also shows a key that was written for the wrong level. Ascending
    // order lets the result be compared with the expected list directly.
    for (int n = 1; n <= 20; ++n)
        if (prefs().getInt("Level" + std::to_string(n)) == 1) stored.push_back("Level" + std::to_string(n));
    EXPECT_EQ(stored, GetParam().stored);
}
// The two sources work independently: scene 1 with chosen 7 stores both keys. Scene 3 with chosen
// 3 stores one, as 3 is below the chosen range, and scene 6 with chosen 3 stores none, as each
// number lies outside its own range.
INSTANTIATE_TEST_SUITE_P(Keys, CompletionKeyTest,
                         ::testing::Values(KeyCase{3, 3, {"Level3"}}, KeyCase{1, 7, {"Level1", "Level7"}},
                                           KeyCase{0, 7, {"Level7"}}, KeyCase{0, 12, {"Level12"}}, KeyCase{6, 3, {}},
                                           KeyCase{0, 21, {}}),
                         [](const auto& i) {
                             return "scene" + std::to_string(i.param.sceneLevel) + "_chosen" +
                                    std::to_string(i.param.chosenLevel);
                         });

TEST_F(GameStartTest, CrashPicturesFollowTheCrashKind) {
    struct Case {
        bool car, person;
        bool failShown, fail1Shown;
    };
    // The last case raises neither crash flag, so the fail runs with no picture at all.
    for (Case c : {Case{true, false, true, false}, Case{false, true, false, true}, Case{false, false, false, false}}) {
        // The three rounds share one test, so crash flags and requests from the previous round
        // must be lowered before the next.
        game::resetStatics();
        // make() appends to these lists. Without clearing them, buses[0] would still point to the
        // bus of the previous round's scene.
        buses.clear();
        particles.clear();
        make();
        frames(1);
        // The crash kind is set before the frame that handles the fail, because that frame chooses
        // the picture.
        game::crash::carCrash = c.car;
        game::crash::personCrash = c.person;
        GameStart::failBool = true;
        frames(1);
        EXPECT_EQ(failImg->isLive(), c.failShown);
        EXPECT_EQ(failImg1->isLive(), c.fail1Shown);
        EXPECT_TRUE(held(0));
        seconds(2.5);
        EXPECT_TRUE(game::LevelManager::isFail);
        EXPECT_FALSE(GameStart::failBool);
        EXPECT_FALSE(failImg->isLive()) << "fail() hides the traffic picture";
    }
}

TEST_F(GameStartTest, WinAndFailInOneFrameRunBothAndTheCountdownStops) {
    make();
    frames(1);
    GameStart::failBool = true;
    GameStart::winBool = true;
    frames(1);
    EXPECT_TRUE(held(0));
    EXPECT_TRUE(winImg->isLive());
    // The text is taken after the frame that handled both outcomes, so any later change means that
    // the clock is still running.
    std::string shown = timer->text;
    seconds(2);
    EXPECT_EQ(timer->text, shown);
    // Five seconds in total outlast both the fail delay of about 2.5 s and the win delay of about
    // 4 s, so a pending fail would have shown itself.
    seconds(3);
    EXPECT_TRUE(game::LevelManager::isComplete);
    EXPECT_FALSE(game::LevelManager::isFail) << "the win stands alone";
}

// Whichever outcome is raised first stands; the other, raised later, changes nothing.
class FirstOutcome : public GameStartTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstOutcome, Stands) {
    bool timeUpFirst = GetParam();  // else a win, then a fail
    prefs().setInt("Coins", 300);
    make(2.0f, 100, 1);
    frames(1);
    // 2.1 s is just past the two-second level, so the time-up has already happened when the win is
    // raised.
    if (timeUpFirst) seconds(2.1);
    else {
        GameStart::winBool = true;
        frames(1);
        game::crash::personCrash = true;  // a passenger is run into after the win
    }
    // At 60 frames a second this is six seconds, longer than either delay. The late outcome is
    // raised again on each frame, so it gets no gap in which to slip through.
    for (int i = 0; i < 60 * 6; ++i) {
        (timeUpFirst ? GameStart::winBool : GameStart::failBool) = true;
        if (!timeUpFirst) GameStart::winBool = true;  // the final walker keeps the win raised
        frames(1);
    }
    EXPECT_EQ(game::LevelManager::isComplete, !timeUpFirst);
    EXPECT_EQ(game::LevelManager::isFail, timeUpFirst);
    EXPECT_EQ(prefs().getInt("Level1"), timeUpFirst ? 0 : 1);
    // The balance stays at 300 after a time-up and becomes 400 after a win, even though the win
    // flag is raised again for six seconds.
    EXPECT_EQ(prefs().getInt("Coins"), timeUpFirst ? 300 : 400);
    // This scene has no sound controller to lower the flag, so one request at any moment of the
    // run would still be visible here.
    EXPECT_EQ(game::SoundControl::failAudioBool, timeUpFirst) << "the fail sound";
    EXPECT_FALSE(failImg1->isLive()) << "a fail picture over the win";
}

INSTANTIATE_TEST_SUITE_P(Order, FirstOutcome, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "timeUpThenWin" : "winThenFail"; });

TEST_F(GameStartTest, AWinNeverTurnsIntoATimeUp) {
    make(10.0f);
    frames(1);
    seconds(7);  // 3 s left
    GameStart::winBool = true;
    frames(1);
    std::string shown = timer->text;
    // Twenty seconds of frames run with three seconds left on the clock, so a countdown that went
    // on would reach zero well before the end.
    for (int i = 0; i < 60 * 20; ++i) {
        GameStart::winBool = true;  // the final alighting walker raises it every frame
        frames(1);
    }
    EXPECT_TRUE(game::LevelManager::isComplete);
    EXPECT_FALSE(timeUp->isLive());
    EXPECT_FALSE(GameStart::timerPaused);
    EXPECT_EQ(timer->text, shown);
}

// Two digits are a minimum width, not a limit: 123 stays whole, and a minus sign goes in front of
// the padded number, giving "-01". The plain form drops the decimals of a whole number but keeps
// those of 62.5.
TEST(GameStartFormat, TwoDigitPattern) {
    EXPECT_EQ(GameStart::twoDigits(7), "07");
    EXPECT_EQ(GameStart::twoDigits(0), "00");
    EXPECT_EQ(GameStart::twoDigits(59), "59");
    EXPECT_EQ(GameStart::twoDigits(123), "123");
    EXPECT_EQ(GameStart::twoDigits(-1), "-01");
    EXPECT_EQ(GameStart::plainNumber(75.0f), "75");
    EXPECT_EQ(GameStart::plainNumber(62.5f), "62.5");
}

}  // namespace
