// The crash rules: the bus frozen on a hit, the respawn offer with its ring when a rewarded
// video is ready, the respawn to the last respawn point, declining, and the fail otherwise.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/frontend/LoadLevel.h"
#include "game/play/Respawn.h"
#include "game/world/movingCars.h"

namespace {

using engine::GameObject;
using game::crash;
using game::GameStart;
using game::LevelManager;
using Ev = game::Analytics::Event;
using play_testing::PlayFixture;

class CrashTest : public PlayFixture {
protected:
    // Needs a level already built, since it touches that level's car. The wheel flag is raised
    // first so that a crash which hides the wheel can be seen to lower it.
    void crashWithVideo(bool ready) {
        fakes.ads.ready[game::placements::rewardedVideo] = ready;
        game::LoadLevel::isGuiwheelShow = true;
        touch(car);
    }
    int fails() const { return fakes.sent(Ev::LevelFail); }
};

// With a video ready the crash opens the offer and holds back the fail. Without one it fails at
// once, with a single event carrying the level number. Freezing the bus and switching off the hit
// box happen either way.
TEST_F(CrashTest, HitFreezesTheBusThenOffersARespawnOrFails) {
    struct Case {
        const char* name;
        const char* object;
        bool videoReady;
        bool carFlag, personFlag;
    };
    const Case cases[] = {
        {"traffic, video ready", "TrafficCar", true, true, false},
        {"traffic, no video", "TrafficCar", false, true, false},
        {"pedestrian, video ready", "Pedestrian", true, false, true},
        {"pedestrian, no video", "Pedestrian", false, false, true},
        {"water, no video", "Lake", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are static and outlive a rebuilt level, and the sent events pile up in the
        // fake, so both are cleared or one case would leak into the next.
        game::resetStatics();
        fakes.analytics.sent.clear();
        makeLevel(4);
        fakes.ads.ready[game::placements::rewardedVideo] = c.videoReady;
        game::LoadLevel::isGuiwheelShow = true;
        GameObject* hit = scene().findByName(c.object);
        touch(hit);
        EXPECT_TRUE(busHeld());
        EXPECT_FALSE(boxOn(hit));
        // The collider that was switched off is remembered here, which is how a respawn knows
        // which box to turn back on.
        EXPECT_EQ(detector->DISABLE, hit->getComponent<engine::BoxCollider>());
        EXPECT_TRUE(game::movingCars::moveCarBool);
        EXPECT_EQ(respawnPanel->isLive(), c.videoReady);
        EXPECT_EQ(game::LoadLevel::isGuiwheelShow, !c.videoReady);
        EXPECT_EQ(GameStart::failBool, !c.videoReady);
        EXPECT_EQ(fails(), c.videoReady ? 0 : 1);
        if (!c.videoReady) {
            EXPECT_EQ(fakes.analytics.sent.back().level, 4);
        }
        // Water raises neither flag, so the two are not simply opposites of each other.
        EXPECT_EQ(crash::carCrash, c.carFlag);
        EXPECT_EQ(crash::personCrash, c.personFlag);
    }
}

// A second thing touched while the bus is already crashed (its own markers, or what it slid into)
// is no second crash: one fail event, and the first hit stays the one remembered.
TEST_F(CrashTest, ASecondHitDuringTheCrashCountsForNothing) {
    // The walker's box staying on shows that the second touch was dropped whole. Had it been
    // handled, DISABLE would point at the walker and the car's box could no longer be re-armed.
    makeLevel(4);
    fakes.ads.ready[game::placements::rewardedVideo] = false;
    GameObject* car = scene().findByName("TrafficCar");
    GameObject* walker = scene().findByName("Pedestrian");
    touch(car);
    touch(walker);
    EXPECT_EQ(fails(), 1);
    EXPECT_EQ(detector->DISABLE, car->getComponent<engine::BoxCollider>());
    EXPECT_TRUE(boxOn(walker));
    EXPECT_FALSE(crash::personCrash);
}

TEST_F(CrashTest, OtherTagsAreNoCrash) {
    makeLevel();
    touch(other);
    EXPECT_FALSE(busHeld());
    EXPECT_TRUE(boxOn(other));
    EXPECT_FALSE(respawnPanel->isLive());
    EXPECT_FALSE(GameStart::failBool);
    EXPECT_FALSE(game::movingCars::moveCarBool);
}

// The ring does not fill evenly: it reads 0.90 after six seconds and is full at the seventh, when
// the panel closes and the fail is sent.
TEST_F(CrashTest, OfferLeftAloneFailsTheLevelSevenSecondsAfterTheCrash) {
    makeLevel();
    crashWithVideo(true);
    seconds(6.0);
    EXPECT_TRUE(respawnPanel->isLive());
    EXPECT_NEAR(respawnRing->fillAmount, 0.90f, 1e-4);
    EXPECT_EQ(fails(), 0);
    seconds(1.0);
    EXPECT_FALSE(respawnPanel->isLive());
    EXPECT_EQ(respawnRing->fillAmount, 1.0f);
    EXPECT_EQ(fails(), 1);
    // The fail event goes out first. The controller's own isFail and its panel follow later, so
    // this wait lets that sequence finish.
    seconds(2.6);
    EXPECT_TRUE(LevelManager::isFail);  // the level controller's fail sequence has run
    EXPECT_TRUE(failpanel->isLive());
}

TEST_F(CrashTest, RespawnPutsTheBusOnTheLastRespawnPointAndReArmsTheHitBoxThreeSecondsLater) {
    struct Case {
        int level;
        bool trafficRestarts;
        game::ShowResult result;
    };
    // The harbour levels 11 to 20 leave their traffic held; the suburb's drives on.
    for (Case c : {Case{4, true, game::ShowResult::Finished}, Case{10, true, game::ShowResult::Skipped},
                   Case{11, false, game::ShowResult::Finished}, Case{15, false, game::ShowResult::Skipped},
                   Case{20, false, game::ShowResult::Finished}}) {
        // Skipped videos are mixed in with finished ones because both earn the respawn. Only
        // Failed does not, as the next test shows.
        SCOPED_TRACE("level " + std::to_string(c.level));
        game::resetStatics();
        // Emptied for each case so that the count of one video below belongs to this respawn
        // alone.
        fakes.ads.log.clear();
        GameObject *pointA = nullptr, *pointB = nullptr;
        game::Respawn *triggerA = nullptr, *triggerB = nullptr;
        makeLevel(c.level, [&](engine::Scene& s) {
            pointA = &s.create("PointA");
            pointA->transform.localPosition = {3, 0, 120};
            pointB = &s.create("PointB");
            pointB->transform.localPosition = {-8, 0, 260};
            pointB->transform.setEulerAngles({0, 90, 0});
            triggerA = &s.create("TriggerA").addComponent<game::Respawn>();
            triggerA->triggeredSpawnPoint = pointA;
            triggerB = &s.create("TriggerB").addComponent<game::Respawn>();
            triggerB->triggeredSpawnPoint = pointB;
        });
        auto& busBox = *bus->getComponent<engine::BoxCollider>();
        // The order matters: each trigger overwrites the spawn point, so the bus must come back at
        // B, the later one.
        triggerA->onTriggerEnter(busBox);
        triggerB->onTriggerEnter(busBox);
        EXPECT_EQ(detector->carSpawningPoint, pointB);
        EXPECT_EQ(triggerB->bus, detector);

        // Moved away from both points, so that a bus left where it crashed cannot pass the
        // position check. B's 90 degree turn does the same for the rotation.
        bus->transform.setPosition({50, 0, 300});
        fakes.ads.answer = c.result;
        crashWithVideo(true);
        seconds(2.0);
        lm->Respawn();
        EXPECT_EQ(fakes.ads.count("video rewardedVideo"), 1);
        EXPECT_FALSE(respawnPanel->isLive());
        // A respawn empties the ring, while an offer that runs out leaves it full at 1.
        EXPECT_EQ(respawnRing->fillAmount, 0.0f);
        EXPECT_FALSE(busHeld());
        EXPECT_EQ(bus->transform.position(), pointB->transform.position());
        EXPECT_NEAR(glm::dot(bus->transform.rotation(), pointB->transform.rotation()), 1.0f, 1e-5);
        EXPECT_TRUE(game::LoadLevel::isGuiwheelShow);
        // A true moveCarBool means the traffic is held. It drops to false for levels 4 and 10 and
        // stays true for 11, 15 and 20.
        EXPECT_EQ(game::movingCars::moveCarBool, !c.trafficRestarts);
        // Brackets the three second delay: the car's box is still off at 2.9 seconds and on again
        // at 3.0.
        seconds(2.9);
        EXPECT_FALSE(boxOn(car));
        seconds(0.1);
        EXPECT_TRUE(boxOn(car));
        // By now 11 seconds have passed since the crash (2 + 2.9 + 0.1 + 6), well beyond the
        // seventh, when an offer still running would have failed the level.
        seconds(6.0);  // the offer's ring is gone with the respawn
        EXPECT_EQ(fails(), 0);
        EXPECT_FALSE(GameStart::failBool);
    }
}

TEST_F(CrashTest, AFailedRespawnVideoLeavesTheOfferRunning) {
    makeLevel();
    fakes.ads.answer = game::ShowResult::Failed;
    crashWithVideo(true);
    seconds(1.0);
    testing::internal::CaptureStderr();
    lm->Respawn();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Video failed to show."), std::string::npos);
    EXPECT_TRUE(respawnPanel->isLive());
    EXPECT_TRUE(busHeld());
    // One second before the video and six after make seven, so the failed video neither stopped
    // nor restarted the countdown.
    seconds(6.0);
    EXPECT_EQ(fails(), 1);
}

TEST_F(CrashTest, DecliningFailsTheLevelUnlessItWasWon) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "after a win" : "before a win");
        game::resetStatics();
        fakes.analytics.sent.clear();
        makeLevel(6);
        crashWithVideo(true);
        // The crash has already raised this flag. Lowering it here shows whether declining raises
        // it again, which happens only when the level was not won.
        game::movingCars::moveCarBool = false;
        GameStart::winBool = won;
        lm->Nothanks();
        EXPECT_FALSE(respawnPanel->isLive());
        EXPECT_EQ(GameStart::failBool, !won);
        EXPECT_EQ(game::movingCars::moveCarBool, !won);
        EXPECT_EQ(fails(), won ? 0 : 1);
        seconds(8.0);  // past the offer's seventh ring step: declined means one fail, not two
        EXPECT_EQ(fails(), won ? 0 : 1);
        // The countdown has to be stopped as well as ignored, so no routine may be left on the
        // detector.
        EXPECT_EQ(detector->runningRoutineCount(), 0);
    }
}

// The win is set before the crash, so the fail that normally follows a missing video is
// suppressed, along with its event.
TEST_F(CrashTest, CrashAfterAWinWithNoVideoOnlyFreezesAndFlags) {
    makeLevel();
    GameStart::winBool = true;
    crashWithVideo(false);
    EXPECT_TRUE(busHeld());
    EXPECT_TRUE(game::movingCars::moveCarBool);
    EXPECT_FALSE(boxOn(car));
    EXPECT_TRUE(crash::carCrash);
    EXPECT_FALSE(GameStart::failBool);
    EXPECT_FALSE(respawnPanel->isLive());
    EXPECT_EQ(fails(), 0);
}

TEST_F(CrashTest, TrafficCrashInModeIndexOneHidesTheCarsWithOrWithoutAnOffer) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "video ready" : "no video");
        game::resetStatics();
        makeLevel();
        // Set after the reset and the level build, just before the crash that reads it.
        game::LevelSelection::modeIndex = 1;
        crashWithVideo(ready);
        for (GameObject* g : cars) EXPECT_FALSE(g->isLive()) << g->name;
    }
}

TEST_F(CrashTest, RespawnHandlersWithoutALiveDetectorOrControllerDoNothingHarmful) {
    // The scene holds a level controller and nothing else, so both handlers run with no detector
    // to act on. Declining must still raise the fail flag.
    build([](engine::Scene& s) { s.create("Panels").addComponent<LevelManager>(); });
    frames(1);
    LevelManager* panels = LevelManager::instance;
    ASSERT_NE(panels, nullptr);
    panels->OnRespawnComp();
    panels->Nothanks();
    seconds(3.0);  // activeCollider with nothing to re-arm
    EXPECT_TRUE(GameStart::failBool);
}

}  // namespace
