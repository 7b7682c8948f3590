// The level panels: complete and fail panels with their advert, the double-coins offer, pause,
// the rating prompt, sound and control buttons, leaving the level.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/frontend/MainMenu.h"
#include "game/play/SoundControl.h"

namespace {

using engine::GameObject;
using game::LevelManager;
using Ev = game::Analytics::Event;
using play_testing::PlayFixture;

// Drives LevelManager through the static flags and button methods that the rest of the game would
// use, then reads the panels, stored keys, recorded adverts and pending scene. The flags are
// static and outlive a scene, so the looping tests call game::resetStatics() before each new
// makeLevel().
class LevelManagerTest : public PlayFixture {
protected:
    // Mimics a win: the reward is stored before isComplete is raised, because the single frame
    // that follows makes LevelManager take the flag and write the reward to the win label.
    // makeLevel() must have run first.
    void completeWith(int reward) {
        game::GameStart::perLevelscore = reward;
        LevelManager::isComplete = true;
        frames(1);
    }
};

// The panel step consumes isComplete and raises winBool in the same frame. The ten extra frames
// prove that the step does not repeat, since the event count stays at one.
TEST_F(LevelManagerTest, CompletePanelOpensOnceWithRewardAdvertAndEvent) {
    makeLevel(7);
    completeWith(100);
    EXPECT_TRUE(completePanel->isLive());
    EXPECT_EQ(winScores->text, "100");
    EXPECT_TRUE(LevelManager::winBool);
    EXPECT_FALSE(LevelManager::isComplete);
    EXPECT_EQ(fakes.fullScreenAdverts(), 1);
    EXPECT_TRUE(fakes.ads.banner(game::AdPosition::BottomRight)->onScreen());
    ASSERT_EQ(fakes.analytics.sent.size(), 1u);
    EXPECT_EQ(fakes.analytics.sent[0], (game::RecordingAnalytics::Sent{Ev::LevelComplete, 7}));
    frames(10);
    EXPECT_EQ(fakes.sent(Ev::LevelComplete), 1);
}

// Complete and fail share one advert per level, while each pause shows its own. The win shows the
// first, the fail adds none, and the two pauses bring the count to 1 + 2 = 3.
TEST_F(LevelManagerTest, FullScreenAdvertComesOncePerLevelForCompleteAndFailButOnEveryPause) {
    makeLevel();
    completeWith(100);
    LevelManager::isFail = true;
    frames(5);
    EXPECT_TRUE(failpanel->isLive());
    EXPECT_EQ(fakes.fullScreenAdverts(), 1);
    fakes.ads.closeInterstitial();
    lm->pause();
    lm->resume();
    lm->pause();
    EXPECT_EQ(fakes.fullScreenAdverts(), 3);
}

// The label is read again from the Coins key while the fail panel is up, so a balance that changes
// from 35 to 80 shows one frame later. Unlike isComplete, isFail is not consumed by the step that
// opens the panel.
TEST_F(LevelManagerTest, FailPanelShowsTheBalanceAndFollowsIt) {
    makeLevel();
    prefs().setInt(game::keys::Coins, 35);
    LevelManager::isFail = true;
    frames(1);
    EXPECT_TRUE(failpanel->isLive());
    EXPECT_EQ(failscores->text, "35");
    prefs().setInt(game::keys::Coins, 80);
    frames(1);
    EXPECT_EQ(failscores->text, "80");
    EXPECT_TRUE(LevelManager::isFail);  // stays raised until the scene is left
}

// ---- double coins ----

TEST_F(LevelManagerTest, DoubledRewardNeverWrapsAFullBalance) {
    // The balance has room for 47 more coins before the largest int, 2147483647. Adding 250 would
    // overflow, so the payment has to stop at that limit instead of turning negative.
    makeLevel();
    prefs().setInt(game::keys::Coins, 2147483600);
    fakes.ads.answer = game::ShowResult::Finished;
    completeWith(250);
    seconds(3.0);
    lm->DoubleUpCoins();
    EXPECT_EQ(prefs().getInt(game::keys::Coins), 2147483647);
}

// The offer waits one second after the win, then its ring fills by 0.15 each second. The seventh
// step would give 1.05, so the fill is capped at 1.00 and the offer closes with no routine left
// running.
TEST_F(LevelManagerTest, DoubleCoinsOfferOpensOneSecondAfterThePanelAndItsRingClosesIt) {
    makeLevel();
    completeWith(100);
    seconds(0.95);
    EXPECT_FALSE(offer->isLive());
    seconds(0.05);
    ASSERT_TRUE(offer->isLive());
    // The banner shown with the complete panel is taken down while the offer is open; closing the
    // offer by a paid video or a refusal puts it back.
    EXPECT_FALSE(fakes.ads.banner(game::AdPosition::BottomRight)->onScreen());
    struct Step {
        int second;
        float fill;
        bool more;
        bool open;
    };
    // The second object appears once the ring reaches 0.45 and stays live even after the offer
    // closes, because the fixture creates it outside the offer panel. At 0.30 it is still hidden.
    const Step steps[] = {{1, 0.15f, false, true},
                          {2, 0.30f, false, true},
                          {3, 0.45f, true, true},
                          {6, 0.90f, true, true},
                          {7, 1.00f, true, false}};
    int at = 0;
    for (const Step& s : steps) {
        // The table holds seconds since the offer opened, so only the difference from the last row
        // is played. Going from row 3 to row 6 advances three seconds, taking the ring from 0.45
        // to 0.90.
        seconds(s.second - at);
        at = s.second;
        SCOPED_TRACE("ring step " + std::to_string(s.second));
        EXPECT_NEAR(offerRing->fillAmount, s.fill, 1e-4);
        EXPECT_EQ(offerMore->isLive(), s.more);
        EXPECT_EQ(offer->isLive(), s.open);
    }
    EXPECT_EQ(lm->runningRoutineCount(), 0);
}

// Two seconds is past the one-second delay, so an offer still closed here was withheld because no
// video was ready, not because it was early.
TEST_F(LevelManagerTest, NoRewardedVideoReadyMeansNoOffer) {
    makeLevel();
    fakes.ads.ready[game::placements::rewardedVideo] = false;
    completeWith(100);
    seconds(2.0);
    EXPECT_FALSE(offer->isLive());
}

// The balance after the win already holds one reward; the video adds one more for any reward,
// so the doubled label and the balance agree (a skipped video pays like a finished one).
TEST_F(LevelManagerTest, WatchedOrSkippedVideoPaysOneMoreRewardForAnyReward) {
    struct Case {
        int reward;
        game::ShowResult result;
        int label;
        int coins;
    };
    // Each label is twice the reward, and each balance is the 600 set below plus one reward. For
    // 250 that gives a label of 500 and a balance of 850. The uneven 50, 120 and 250 rule out a
    // fixed bonus.
    const Case cases[] = {{100, game::ShowResult::Finished, 200, 700},
                          {100, game::ShowResult::Skipped, 200, 700},
                          {50, game::ShowResult::Finished, 100, 650},
                          {250, game::ShowResult::Skipped, 500, 850},
                          {120, game::ShowResult::Finished, 240, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.reward) + " result " + std::to_string(static_cast<int>(c.result)));
        // The rewarded flag from the previous row would otherwise carry over, and each row must
        // begin as an unpaid win.
        game::resetStatics();
        makeLevel();
        prefs().setInt(game::keys::Coins, 600);
        fakes.ads.answer = c.result;
        completeWith(c.reward);
        seconds(3.0);  // offer open, ring at 0.30
        lm->DoubleUpCoins();
        EXPECT_EQ(winScores->text, std::to_string(c.label));
        EXPECT_EQ(prefs().getInt(game::keys::Coins), c.coins);
        EXPECT_TRUE(LevelManager::rewarded);
        EXPECT_FALSE(offer->isLive());
        EXPECT_TRUE(fakes.ads.banner(game::AdPosition::BottomRight)->onScreen());
        // Two more seconds would lift a running ring from 0.30 to 0.60, so an unchanged fill shows
        // that paying also ended its routine.
        float fill = offerRing->fillAmount;
        seconds(2.0);
        EXPECT_EQ(offerRing->fillAmount, fill);  // the ring stopped
    }
}

// A failed video only logs a message: balance, label and rewarded stay as they were, and the offer
// is left open for its ring to close.
TEST_F(LevelManagerTest, FailedVideoPaysNothingAndTheRingRunsOn) {
    makeLevel();
    prefs().setInt(game::keys::Coins, 600);
    fakes.ads.answer = game::ShowResult::Failed;
    completeWith(100);
    seconds(2.0);
    testing::internal::CaptureStderr();
    lm->DoubleUpCoins();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Video failed to show."), std::string::npos);
    EXPECT_EQ(prefs().getInt(game::keys::Coins), 600);
    EXPECT_EQ(winScores->text, "100");
    EXPECT_FALSE(LevelManager::rewarded);
    // The offer opened one second after the win and needs seven ring steps, so it closes at about
    // eight seconds. The two seconds before the video plus these seven make nine, which is past
    // that point.
    seconds(7.0);
    EXPECT_FALSE(offer->isLive());  // closed by its ring
}

// One second into the offer, the refusal must both hide the panel and end the ring routine. A
// routine left running would keep filling a ring nobody sees.
TEST_F(LevelManagerTest, DecliningTheOfferClosesItAndStopsTheRing) {
    makeLevel();
    completeWith(100);
    seconds(2.0);
    lm->AllPannelBtns("nothanksDC");
    EXPECT_FALSE(offer->isLive());
    EXPECT_TRUE(fakes.ads.banner(game::AdPosition::BottomRight)->onScreen());
    EXPECT_EQ(lm->runningRoutineCount(), 0);
}

// ---- pause ----

TEST_F(LevelManagerTest, PauseStopsTheGameAndResumeRestartsIt) {
    struct Case {
        bool soundOnKey;
        bool audioPausedByPause;
    };
    // Pausing silences the audio only when the SoundOn key is 1. A key that was never written
    // reads as 0, so the first case stops the clock but leaves the audio running.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.soundOnKey ? "SoundOn = 1" : "SoundOn never written");
        game::resetStatics();
        if (c.soundOnKey) prefs().setInt(game::keys::SoundOn, 1);
        makeLevel();
        seconds(1.0);
        lm->pause();
        EXPECT_TRUE(pausePanel->isLive());
        EXPECT_EQ(engine.time().timeScale, 0.0);
        EXPECT_EQ(engine.audio().paused(), c.audioPausedByPause);
        EXPECT_EQ(timerTxt->text, game::GameStart::mintStatic + ":" + game::GameStart::secStatic);
        double before = engine.time().time;
        frames(30);
        EXPECT_EQ(engine.time().time, before);  // countdown, delayed calls and waits stand still
        lm->resume();
        EXPECT_FALSE(pausePanel->isLive());
        EXPECT_EQ(engine.time().timeScale, 1.0);
        EXPECT_FALSE(engine.audio().paused());
        EXPECT_FALSE(fakes.ads.banner(game::AdPosition::BottomRight)->onScreen());
        EXPECT_TRUE(lm->isPaused);
    }
}

// Once the countdown has ended, the pause panel writes a fixed zero time instead of the two static
// clock strings it uses during play.
TEST_F(LevelManagerTest, PauseAfterTimeUpShowsZeroTime) {
    makeLevel();
    game::GameStart::timerPaused = true;
    lm->pause();
    EXPECT_EQ(timerTxt->text, "00:00");
}

// ---- leaving ----

TEST_F(LevelManagerTest, NextLevelAfterTheLastLevelOpensTheRatingPromptAndStays) {
    // The stored key of level 20 decides the route: 1 opens the prompt and requests no scene,
    // anything else goes to the menu. nextPress is raised on both routes.
    for (bool lastDone : {false, true}) {
        SCOPED_TRACE(lastDone ? "Level20 = 1" : "Level20 open");
        game::resetStatics();
        if (lastDone) prefs().setInt(game::keys::level(20), 1);
        makeLevel();
        // Counted after makeLevel(), so that scene requests made while setting up are not mistaken
        // for one made by nextLevel().
        size_t requests = engine.sceneRequests().size();
        lm->nextLevel();
        EXPECT_TRUE(LevelManager::nextPress);
        EXPECT_EQ(rateOptions[0]->isLive(), lastDone);
        EXPECT_EQ(engine.sceneRequests().size(), requests + (lastDone ? 0 : 1));
        EXPECT_EQ(engine.pendingScene(), lastDone ? "" : "MainMenu");
    }
}

TEST_F(LevelManagerTest, RatingButtons) {
    struct Case {
        const char* press;
        int stars;  // filled stars shown
        int reply;  // rateOptions index shown, -1 none
        bool leaves;
        bool opensStore;
    };
    // One to three stars show reply 1, four and five show reply 2. Names are matched exactly, so
    // "OneStar" and the empty string change nothing. Only the last two named buttons leave, and
    // only one of them opens the store.
    const Case cases[] = {
        {"onestar", 1, 1, false, false},  {"twostar", 2, 1, false, false},  {"threestar", 3, 1, false, false},
        {"fourstar", 4, 2, false, false}, {"fivestar", 5, 2, false, false}, {"ratelink", 0, -1, true, true},
        {"nothanks", 0, -1, true, false}, {"OneStar", 0, -1, false, false}, {"", 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("press \"") + c.press + "\"");
        game::resetStatics();
        makeLevel();
        std::vector<std::string> opened;
        // Collects the addresses in a list instead of opening them, so the test can check that the
        // store link is opened once or not at all.
        engine.platform().openUrl = [&](const std::string& u) { opened.push_back(u); };
        prefs().setInt(game::keys::level(20), 1);
        lm->nextLevel();
        // nextLevel() has just raised this flag. It is lowered here so that the later check sees
        // only what the pressed button does, and the stopped clock likewise shows which buttons
        // restore the speed.
        LevelManager::nextPress = false;
        engine.time().timeScale = 0.0;
        if (c.leaves) lm->AllPannelBtns("threestar");  // stars to be cleared
        lm->AllPannelBtns(c.press);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(filledStars[i]->isLive(), i < c.stars) << "star " << i;
        // Leaving keeps the reply up; the menu scene replaces it.
        for (int r = 1; r < 3 && !c.leaves; ++r) EXPECT_EQ(rateOptions[r]->isLive(), r == c.reply) << "reply " << r;
        EXPECT_EQ(LevelManager::nextPress, c.leaves);
        EXPECT_EQ(engine.pendingScene(), c.leaves ? "MainMenu" : "");
        if (c.leaves) {
            EXPECT_FALSE(rateOptions[0]->isLive());
            EXPECT_EQ(engine.time().timeScale, 1.0);
        }
        EXPECT_EQ(opened,
                  c.opensStore ? std::vector<std::string>{fakes.settings.storeLink} : std::vector<std::string>{});
    }
}

TEST_F(LevelManagerTest, MainMenuFromThePausePanelSendsTheQuitEvent) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "from the pause panel" : "from the fail panel");
        game::resetStatics();
        // The recorder belongs to the fixture and lives through both passes, so the first pass's
        // events must be removed before the second one counts its own.
        fakes.analytics.sent.clear();
        makeLevel(9);
        // Mode and backMain start at values that mainMenu() has to change, so the checks below
        // cannot pass by default.
        prefs().setInt(game::keys::Mode, 5);
        game::MainMenu::backMain = true;
        if (paused) lm->pause();
        lm->mainMenu();
        EXPECT_EQ(fakes.sent(Ev::LevelQuit), paused ? 1 : 0);
        if (paused) {
            EXPECT_EQ(fakes.analytics.sent.back().level, 9);
        }
        EXPECT_EQ(prefs().getInt(game::keys::Mode), 0);
        EXPECT_FALSE(game::MainMenu::backMain);
        EXPECT_FALSE(lm->isPaused);
        EXPECT_EQ(engine.pendingScene(), "MainMenu");
        EXPECT_EQ(engine.time().timeScale, paused ? 0.0 : 1.0);  // the menu restores the speed
    }
}

// The reload runs the scene builder again, so the panel is looked up by name in the new scene. The
// raised isFail is static and would reopen the fail panel if the level start did not lower it.
TEST_F(LevelManagerTest, ReplayReloadsTheLevelFromItsStart) {
    makeLevel();
    LevelManager::isFail = true;
    frames(1);
    lm->rePlay();
    EXPECT_EQ(engine.pendingScene(), "Test");
    frames(1);
    frames(1);
    EXPECT_FALSE(LevelManager::isFail);
    EXPECT_TRUE(LevelManager::adbool);
    EXPECT_FALSE(scene().findByName("FailPanel")->isLive());
}

// ---- sound and control buttons ----

TEST_F(LevelManagerTest, LevelStartSetsSoundAndControlButtonsFromTheKeys) {
    struct Case {
        const char* name;
        int soundOn, soundOff, wheelKey, btnKey, tiltKey;
        bool offBtnShown, audioPaused;
        const char* controlShown;  // the one control button left showing
    };
    // The visible control button offers the mode that follows the stored one: tilt shows the wheel
    // button. When two keys are set, wheel wins over buttons and buttons over tilt, so wheel plus
    // buttons shows "ButtonsBtn". Sound counts as on unless SoundOff is stored.
    const Case cases[] = {
        {"fresh install", 0, 0, 0, 0, 0, true, false, nullptr},
        {"sound off, tilt", 0, 1, 0, 0, 1, false, true, "WheelBtn"},
        {"sound on, wheel and buttons", 1, 0, 1, 1, 0, true, false, "ButtonsBtn"},
        {"buttons and tilt", 1, 0, 0, 1, 1, true, false, "TiltBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::resetStatics();
        prefs().setInt(game::keys::SoundOn, c.soundOn);
        prefs().setInt(game::keys::SoundOff, c.soundOff);
        prefs().setInt(game::keys::Wheel, c.wheelKey);
        prefs().setInt(game::keys::Btn, c.btnKey);
        prefs().setInt(game::keys::Tilt, c.tiltKey);
        makeLevel();
        EXPECT_EQ(soundOffBtn->isLive(), c.offBtnShown);
        EXPECT_EQ(soundOnBtn->isLive(), !c.offBtnShown);
        EXPECT_EQ(engine.audio().paused(), c.audioPaused);
        std::string shown = c.controlShown ? c.controlShown : "";
        if (shown.empty()) {
            // With no control key stored, the level start picks no button, and all three stay live
            // as the fixture created them.
            EXPECT_TRUE(wheel->isLive() && btn->isLive() && tilt->isLive());  // scene state kept
        } else {
            for (GameObject* g : {wheel, btn, tilt}) EXPECT_EQ(g->isLive(), g->name == shown) << g->name;
        }
    }
}

TEST_F(LevelManagerTest, ControlButtonsCycleAndStoreTheMode) {
    struct Case {
        void (LevelManager::*press)();
        int tiltKey, btnKey, wheelKey;
        GameObject* next;
    };
    // The level has to exist before the table below is built, because the table copies the button
    // pointers that the scene builder fills in.
    makeLevel();
    const Case cases[] = {{&LevelManager::tiltSelect, 1, 0, 0, wheel},
                          {&LevelManager::wheelSelect, 0, 0, 1, btn},
                          {&LevelManager::btnSelect, 0, 1, 0, tilt}};
    // The presses run one after another on the same level, so each one must also clear the key
    // stored by the press before it. The order is tilt, wheel, buttons, then tilt again.
    for (const Case& c : cases) {
        (lm->*c.press)();
        EXPECT_EQ(prefs().getInt(game::keys::Tilt), c.tiltKey);
        EXPECT_EQ(prefs().getInt(game::keys::Btn), c.btnKey);
        EXPECT_EQ(prefs().getInt(game::keys::Wheel), c.wheelKey);
        for (GameObject* g : {wheel, btn, tilt}) EXPECT_EQ(g->isLive(), g == c.next) << g->name;
    }
}

// SoundOn and SoundOff are always written as opposites, and the button left showing is the one
// that undoes the last press. With Mode at 5, the two presses also lower and raise isMode5.
TEST_F(LevelManagerTest, SoundButtonsStoreThePairAndSwitchTheGlobalPause) {
    makeLevel();
    prefs().setInt(game::keys::Mode, 5);
    lm->soundOff();
    EXPECT_EQ(prefs().getInt(game::keys::SoundOn), 0);
    EXPECT_EQ(prefs().getInt(game::keys::SoundOff), 1);
    EXPECT_TRUE(engine.audio().paused());
    EXPECT_TRUE(soundOnBtn->isLive());
    EXPECT_FALSE(soundOffBtn->isLive());
    EXPECT_FALSE(game::SoundControl::isMode5);
    lm->soundOn();
    EXPECT_EQ(prefs().getInt(game::keys::SoundOn), 1);
    EXPECT_EQ(prefs().getInt(game::keys::SoundOff), 0);
    EXPECT_FALSE(engine.audio().paused());
    EXPECT_FALSE(soundOnBtn->isLive());
    EXPECT_TRUE(soundOffBtn->isLive());
    EXPECT_TRUE(game::SoundControl::isMode5);  // the mode-5 music comes back
}

}  // namespace
