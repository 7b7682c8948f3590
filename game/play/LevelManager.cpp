/*
 * Drives the panels and buttons around a level: result, pause, sound, steering choice, rating,
 * doubled coins and respawn. update() polls isComplete and isFail, which GameStart raises once its
 * win or fail sequence has ended, and opens the matching panel. Button handlers save choices in
 * the preferences that start() reads back on the next level. Adverts are requested through
 * Ads_Manager, while the coins and the respawn are dealt with in OnVideoCompleted() and
 * OnRespawnComp(). Declining a respawn goes back to GameStart through failBool.
 */
#include "game/play/LevelManager.h"

#include "game/outreach/Ads_Manager.h"
#include "game/passengers/Walker.h"
#include "game/services/analytics/Analytics.h"
#include "game/vehicle/BusBody.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/services/ads/VideoAdService.h"
#include "game/play/GameStart.h"
#include "game/play/RingStep.h"
#include "game/play/SoundControl.h"
#include "game/play/crash.h"
#include "game/world/movingCars.h"

namespace game {

namespace {
using Ev = Analytics::Event;
constexpr const char* kMenuScene = "MainMenu";

// Advert calls go nowhere when no facade lives in the process.
template <class F>
void ads(F&& f) {
    if (Ads_Manager::Instance) f(*Ads_Manager::Instance);
}
}  // namespace

void LevelManager::awake() {
    publish(instance, this);
    // Registered under the base type, and onDestroy() withdraws with the same cast, so both calls
    // pass the same pointer.
    publish(Ads_Manager::payee, static_cast<RewardedVideoPayee*>(this));
}

void LevelManager::onDestroy() {
    // The facade outlives the level: a late video result must not reach a destroyed panel.
    withdraw(instance, this);
    withdraw(Ads_Manager::payee, static_cast<RewardedVideoPayee*>(this));
}

void LevelManager::start() {
    isPaused = false;
    rewarded = false;
    isComplete = false;
    isFail = false;
    winBool = false;
    // One advert per level result: complete() and fail() share this flag and whichever shows the
    // advert first lowers it.
    adbool = true;
    nextPress = false;

    auto& p = prefs();
    // With neither key stored both read 0, and SoundOff == 0 makes sound the default. The button
    // left visible is the one for the opposite choice.
    if (p.getInt(keys::SoundOn) == 1 || p.getInt(keys::SoundOff) == 0) {
        show(soundOffBtn);
        hide(soundOnBtn);
        engine().audio().setPaused(false);
    } else if (p.getInt(keys::SoundOff) == 1 || p.getInt(keys::SoundOn) == 0) {
        show(soundOnBtn);
        hide(soundOffBtn);
        engine().audio().setPaused(true);
    }

    // The visible button offers the next mode, not the stored one: a stored Wheel shows btn, Btn
    // shows tilt and Tilt shows wheel. With no key set, the scene's own buttons stay as they are.
    if (p.getInt(keys::Wheel) == 1) {
        hide(wheel);
        hide(tilt);
        show(btn);
    } else if (p.getInt(keys::Btn) == 1) {
        hide(btn);
        hide(wheel);
        show(tilt);
    } else if (p.getInt(keys::Tilt) == 1) {
        hide(tilt);
        hide(btn);
        show(wheel);
    }
}

void LevelManager::update() {
    // complete() lowers its flag and runs once. fail() leaves isFail up and repeats each frame, so
    // its steps must bear repetition; adbool holds the advert to one.
    if (isComplete) complete();
    if (isFail) fail();
}

void LevelManager::complete() {
    winBool = true;
    setText(winScores, std::to_string(GameStart::perLevelscore));
    if (adbool) {
        ads([](Ads_Manager& a) {
            a.Show_Reelcast_Admob();
            a.ShowLargeAdmobBanner();
        });
        adbool = false;
    }
    isComplete = false;
    show(completePanel);
    track(Ev::LevelComplete, flags::LevelSelection::level);
    // The offer is made only when a video is ready, and a second later, so that the complete panel
    // is seen first.
    if (rewardedVideoReady()) invoke(&LevelManager::showDoubleCoins, 1.0);
}

void LevelManager::fail() {
    // Shows the whole stored balance, whereas complete() shows only what this level earned.
    setText(failscores, std::to_string(prefs().getInt(keys::Coins)));
    show(failpanel);
    if (adbool) {
        ads([](Ads_Manager& a) {
            a.Show_Reelcast_Admob();
            a.ShowLargeAdmobBanner();
        });
        adbool = false;
    }
}

void LevelManager::pause() {
    ads([](Ads_Manager& a) {
        a.Show_Reelcast_Admob();
        a.ShowLargeAdmobBanner();
    });
    isPaused = true;
    if (prefs().getInt(keys::SoundOn) == 1) engine().audio().setPaused(true);
    engine().time().timeScale = 0.0;
    show(pausePanel);
    // The countdown text comes from GameStart's statics, such as "01" and "05" for "01:05". After
    // time-up those may be negative, hence the fixed "00:00".
    setText(timerTxt, GameStart::timerPaused ? "00:00" : GameStart::mintStatic + ":" + GameStart::secStatic);
}

void LevelManager::resume() {
    ads([](Ads_Manager& a) { a.HideLargeAdmobBanner(); });
    if (prefs().getInt(keys::SoundOn) == 1) engine().audio().setPaused(false);
    engine().time().timeScale = 1.0;
    hide(pausePanel);
}

void LevelManager::rePlay() {
    engine().reloadScene();
    ads([](Ads_Manager& a) { a.HideLargeAdmobBanner(); });
}

void LevelManager::nextLevel() {
    // GameStart stores 1 under this key when level 20 is won; from then on the rating panel opens
    // in place of the menu.
    if (prefs().getInt(keys::level(20)) == 1) show(at(rateOptions, 0));
    else engine().loadScene(kMenuScene);
    nextPress = true;
    ads([](Ads_Manager& a) { a.HideLargeAdmobBanner(); });
}

void LevelManager::mainMenu() {
    ads([](Ads_Manager& a) { a.HideLargeAdmobBanner(); });
    flags::MainMenu::backMain = false;
    prefs().setInt(keys::Mode, 0);
    if (isPaused) {
        track(Ev::LevelQuit, flags::LevelSelection::level);
        isPaused = false;
    }
    engine().loadScene(kMenuScene);
}

void LevelManager::soundOn() {
    // The two keys are written as opposites because start() tests both of them.
    prefs().setInt(keys::SoundOn, 1);
    prefs().setInt(keys::SoundOff, 0);
    hide(soundOnBtn);
    show(soundOffBtn);
    engine().audio().setPaused(false);
    if (prefs().getInt(keys::Mode) == keys::ModeSnow) SoundControl::isMode5 = true;
}

void LevelManager::soundOff() {
    prefs().setInt(keys::SoundOn, 0);
    prefs().setInt(keys::SoundOff, 1);
    hide(soundOffBtn);
    show(soundOnBtn);
    engine().audio().setPaused(true);
}

// Callers pass 1 for exactly one of the three keys. start() takes the first it finds set, so two
// set at once would hide the later choice.
void LevelManager::controlMode(int tiltKey, int btnKey, int wheelKey, GameObject* hideA, GameObject* hideB,
                               GameObject* next) {
    prefs().setInt(keys::Tilt, tiltKey);
    prefs().setInt(keys::Btn, btnKey);
    prefs().setInt(keys::Wheel, wheelKey);
    hide(hideA);
    hide(hideB);
    show(next);
}

// Only the next mode's button shows: tilt, then wheel, then buttons, then tilt again.
void LevelManager::tiltSelect() { controlMode(1, 0, 0, tilt, btn, wheel); }
void LevelManager::wheelSelect() { controlMode(0, 0, 1, tilt, wheel, btn); }
void LevelManager::btnSelect() { controlMode(0, 1, 0, wheel, btn, tilt); }

void LevelManager::showDoubleCoins() {
    ads([](Ads_Manager& a) { a.HideLargeAdmobBanner(); });
    show(at(DoubleCoinsPannel, 0));
    startRoutine(ringRoutine());
}

Routine LevelManager::ringRoutine() {
    engine::UIImage* ring = nullptr;
    if (auto* g = at(DoubleCoinsPannel, 1)) ring = g->getComponent<engine::UIImage>();
    RingStep step{ring};
    for (;;) {
        // The ring moves on once per wait of 1 s. When it is full the offer closes by itself,
        // which counts as declining.
        co_await engine::waitSeconds(1.0);
        float fill = step.advance();
        bool full = fill >= 1.0f;
        if (full) {
            hide(at(DoubleCoinsPannel, 0));
            stopAllRoutines();
        }
        if (fill > 0.4f) show(at(DoubleCoinsPannel, 2));
        // An explicit exit, so leaving the loop does not depend on stopAllRoutines() ending the
        // routine that calls it.
        if (full) co_return;
    }
}

void LevelManager::DoubleUpCoins() {
    // Only asks for the video; the coins are paid in OnVideoCompleted(), for which awake()
    // registered this object as payee.
    ads([](Ads_Manager& a) { a.ShowReelcastRewardedVideoAd(); });
}

void LevelManager::closeAdImg() { hide(adImg); }

void LevelManager::OnVideoCompleted() {
    int c = prefs().getInt(keys::Coins);
    int reward = GameStart::perLevelscore;
    // The win has already paid the reward once, so only the difference is added. For a reward of
    // 100 the label shows 200 and the balance receives 200 - 100 = 100.
    int d = 2 * reward;
    setText(winScores, std::to_string(d));
    // One more reward for any level, so the balance always matches the doubled label.
    prefs().setInt(keys::Coins, keys::coinsAfter(c, static_cast<long long>(d) - reward));
    // GameStart::update() adds the level score to the balance only while this is false; start()
    // lowers it for the next level.
    rewarded = true;
    hide(at(DoubleCoinsPannel, 0));
    ads([](Ads_Manager& a) { a.ShowLargeAdmobBanner(); });
    // Ends ringRoutine(), which would otherwise keep filling the ring of a closed offer.
    stopAllRoutines();
}

void LevelManager::AllPannelBtns(const std::string& btnpress) {
    // Lights the first n stars, then opens a reply: entry 1 of rateOptions for up to three stars,
    // entry 2 for four or five.
    auto stars = [&](int n, int reply) {
        for (int i = 0; i < n; ++i) show(at(filledStars, i));
        show(at(rateOptions, reply));
    };
    if (btnpress == "onestar") stars(1, 1);
    if (btnpress == "twostar") stars(2, 1);
    if (btnpress == "threestar") stars(3, 1);
    if (btnpress == "fourstar") stars(4, 2);
    if (btnpress == "fivestar") stars(5, 2);
    auto leave = [&] {
        engine().loadScene(kMenuScene);
        nextPress = true;
        engine().time().timeScale = 1.0;
        for (int i = 0; i < 5; ++i) hide(at(filledStars, i));
        hide(at(rateOptions, 0));
    };
    if (btnpress == "ratelink") {
        // The platform may supply no openUrl; the link is then skipped and the panel still closes
        // through leave().
        if (auto& open = engine().platform().openUrl) open(settings().storeLink);
        leave();
    }
    if (btnpress == "nothanks") leave();
    if (btnpress == "nothanksDC") {
        hide(at(DoubleCoinsPannel, 0));
        ads([](Ads_Manager& a) { a.ShowLargeAdmobBanner(); });
        stopAllRoutines();
    }
}

void LevelManager::Respawn() {
    // Only requests the advert; moving and releasing the bus is the work of OnRespawnComp().
    ads([](Ads_Manager& a) { a.showReelcastAdOnRespawn(); });
}

void LevelManager::OnRespawnComp() {
    int level = flags::LevelSelection::level;
    // freezeAndFail() and Nothanks() raise moveCarBool; here it is lowered again except in levels
    // 11 to 20. Level 10 gets its traffic moving, level 11 does not.
    if (level < 11 || level > 20) {
        movingCars::moveCarBool = false;
        if (movingCars::instance) movingCars::instance->moveCar();
    }
    crash* detector = crash::instance;
    if (detector) {
        hide(detector->RespawnPannel);
        if (detector->fillImage) detector->fillImage->setFillAmount(0.0f);
    }
    if (GameStart* gs = GameStart::instance) {
        if (GameObject* bus = at(gs->buses, gs->busIndex)) {
            // The spawn point belongs to the bus being driven, so it is read from that bus's own
            // crash component. Without one the bus stays where it is, but is still released below.
            crash* own = bus->getComponent<crash>();
            if (GameObject* point = own ? own->carSpawningPoint : nullptr) {
                bus->transform.setPosition(point->transform.position());
                bus->transform.setRotation(point->transform.rotation());
            }
            holdBus(bus, false);
        }
    }
    flags::LoadLevel::isGuiwheelShow = true;
    // Carried away from the stop, the bus leaves any walk behind; a won level keeps its last.
    if (GameStart::outcome != Outcome::Won) Walker::endWalks(scene());
    if (detector) detector->respawned();
    invoke(&LevelManager::activeCollider, 3.0);
    // Stops the offer's ring, which would otherwise run out and fail the level after the respawn.
    // The 3 s call above belongs to this object, not to the detector.
    if (detector) detector->stopAllRoutines();
}

void LevelManager::activeCollider() {
    // Looked up again because the detector may be gone by the time the 3 s have passed.
    if (crash::instance) crash::instance->endGrace();
}

void LevelManager::Nothanks() {
    if (crash::instance) {
        hide(crash::instance->RespawnPannel);
        // The offer's ring would otherwise run on and fail the level a second time.
        crash::instance->stopAllRoutines();
    }
    // A level already being won cannot be failed by turning the offer down.
    if (GameStart::winBool) return;
    movingCars::moveCarBool = true;
    // Picked up by GameStart::update(), which stops the bus and, 2.5 s later, has fail() raise
    // isFail for the panel.
    GameStart::failBool = true;
    track(Ev::LevelFail, flags::LevelSelection::level);
}

}  // namespace game
