/*
 * Runs one level, from placing the chosen bus at the start point to handing the result to
 * LevelManager. start() resets the statics that outlive a scene; update() then works through
 * countdown, low time, time-up, fail and win in that order each frame. Requests arrive as failBool
 * and winBool, and outcome records which one settled the level. The delayed fail() and win() raise
 * LevelManager::isFail or isComplete, which open the panels.
 */
#include "game/play/GameStart.h"

#include <charconv>
#include <cmath>

#include "game/outreach/Ads_Manager.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/shared/Tags.h"
#include "game/vehicle/BusBody.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/WarningScript.h"
#include "game/play/crash.h"
#include "game/world/movingCars.h"

namespace game {

std::string GameStart::twoDigits(int v) {
    // Widened before negating because the smallest int has no positive counterpart in int. -1
    // becomes "1", is padded to "01" and leaves as "-01".
    std::string digits = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

std::string GameStart::plainNumber(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void GameStart::start() {
    publish(instance, this);
    movePerson::isMove = false;
    dropMove::isBack = false;
    pickDrop::isPickDrop = false;
    timerPaused = false;
    failOnce = 0;
    // A stored "Bus" outside 0 … 3 plays as bus 0 rather than indexing past `buses`.
    busIndex = keys::busIndex(prefs());
    winBool = false;
    failBool = false;
    outcome = Outcome::None;
    timer = levelTime;
    // LevelManager::pause() sets the scale to 0 and rePlay() reloads without restoring it, so a
    // level start puts it back to 1.
    engine().time().timeScale = 1.0;
    once = 0;
    mintStatic.clear();
    secStatic.clear();
    setText(timerTxt, plainNumber(levelTime));
    tempScore = prefs().getInt(keys::Coins);
    rccCam = scene().findWithTag(tags::MainCamera);
    if (rccCam)
        if (auto* cam = rccCam->getComponent<ChaseCamera>()) {
            cam->distance = ChaseCamera::normalDistance(busIndex);
            cam->height = 4.0f;
            cam->headingTrim = busIndex == 0 ? ChaseCamera::kBusZeroHeadingTrim : 0.0f;
            cam->framed = busIndex;
        }
    show(at(buses, busIndex));
    carPosition();
    if (Ads_Manager::Instance) Ads_Manager::Instance->HideSmallAdmobBanner();
}

void GameStart::onDestroy() { withdraw(instance, this); }

void GameStart::carPosition() {
    GameObject* bus = at(buses, busIndex);
    if (!bus || !startCube) return;
    glm::vec3 pos = startCube->transform.position();
    glm::quat rot = startCube->transform.rotation();
    if (rccCam) {
        if (auto* cam = rccCam->getComponent<ChaseCamera>()) cam->target = bus;
        rccCam->transform.setPosition(pos);
        rccCam->transform.setRotation(rot);
    }
    bus->transform.setPosition(pos);
    bus->transform.setRotation(rot);
    // Last, because snap() places the camera behind its target, which has only now reached the
    // start point.
    if (rccCam)
        if (auto* cam = rccCam->getComponent<ChaseCamera>()) cam->snap();
}

void GameStart::stopCar() { holdBus(at(buses, busIndex), true); }

void GameStart::freezeAndFail() {
    stopCar();
    movingCars::moveCarBool = true;
    // The time-up step shares this counter, so the fail sound is requested once per start()
    // however many frames come through here.
    if (failOnce == 0) {
        SoundControl::failAudioBool = true;
        failOnce += 1;
    }
    invoke(&GameStart::fail, 2.5);
}

void GameStart::update() {
    // A win found together with a fail stands: the fail steps still run first in that frame.
    bool wonNow = winBool && outcome == Outcome::None;
    if (wonNow) outcome = Outcome::Won;
    // 1. countdown
    if (!winBool) {
        timer -= time().dt();
        // Rounded down: 75 s gives "01:15", 59.9 s gives "00:59". Just below zero both parts
        // become "-01", which the time-up step replaces with "00:00" on the label.
        minutes = twoDigits(static_cast<int>(std::floor(timer / 60.0f)));
        seconds = twoDigits(static_cast<int>(std::floor(std::fmod(timer, 60.0f))));
        mintStatic = minutes;
        secStatic = seconds;
        setText(timerTxt, minutes + ":" + seconds);
    }
    // 2. low time
    if (timer <= 10.0f) {
        if (timerTxt) timerTxt->color = {1.0f, 0.0f, 0.0f, 1.0f};
        if (clock)
            if (auto* tw = clock->getComponent<engine::TweenPlayer>()) tw->play();
    }
    // 3. time-up, every frame it holds
    if (timer <= 0.0f && !winBool && outcome != Outcome::Won) {
        if (outcome == Outcome::None) outcome = Outcome::Lost;
        if (WarningScript::instance) hide(WarningScript::instance->warningPannel);
        // Makes LevelManager::pause() print "00:00", since mintStatic and secStatic may now hold
        // negative parts.
        timerPaused = true;
        setText(timerTxt, "00:00");
        stopCar();
        movingCars::moveCarBool = true;
        show(timeUpImg);
        // The low-time step has already called play() in this same frame, so the pause has to
        // follow it.
        if (clock)
            if (auto* tw = clock->getComponent<engine::TweenPlayer>()) tw->pause();
        if (failOnce == 0) {
            SoundControl::failAudioBool = true;
            failOnce += 1;
        }
        invoke(&GameStart::fail, 2.5);
    }
    // 4. fail; one raised after the win is void
    if (failBool && outcome == Outcome::Won && !wonNow) failBool = false;
    if (failBool) {
        if (outcome == Outcome::None) outcome = Outcome::Lost;
        if (crash::carCrash) {
            show(failImg);
            hide(failImg1);
        }
        if (crash::personCrash) {
            hide(failImg);
            show(failImg1);
        }
        freezeAndFail();
    }
    // 5. win, once, unless the level was lost first
    if (winBool && once == 0 && outcome == Outcome::Won) {
        if (level >= 1 && level <= 5) prefs().setInt(keys::level(level), 1);
        if (flags::LevelSelection::level >= 6 && flags::LevelSelection::level <= 20)
            prefs().setInt(keys::level(flags::LevelSelection::level), 1);
        perLevelscore = levelScore;
        if (!LevelManager::rewarded) tempScore = keys::coinsAfter(tempScore, levelScore);
        prefs().setInt(keys::Coins, tempScore);
        // winBool stays true for the 4 s until win() runs; this keeps the reward from being paid
        // again in those frames.
        once = 1;
        show(winImg);
        SoundControl::winAudioBool = true;
        show(at(particles, busIndex));
        invoke(&GameStart::win, 4.0);
    }
}

// Clearing failBool ends the per-frame fail step. A fail raised in the frame of a win gets here
// too, with outcome Won, and must not open the fail panel.
void GameStart::fail() {
    hide(failImg);
    failBool = false;
    if (outcome == Outcome::Lost) LevelManager::isFail = true;
}

void GameStart::win() {
    hide(at(particles, busIndex));
    hide(winImg);
    // With winBool down the countdown in update() runs again; outcome, still Won, is what keeps
    // time-up from losing the level.
    winBool = false;
    LevelManager::isComplete = true;
}

}  // namespace game
