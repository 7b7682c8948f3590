/*
 * Turns the state of the bus and the level into sound once a frame. Door and crash signals only
 * raise pending marks; update plays them at the bus's position, then starts or stops each loop
 * from speed, pedals and flags. Looping sounds go through want and single ones through oneShot,
 * and both obey over_, which latches when the level is decided and is cleared only by start. The
 * listener is set in lateUpdate from the active camera.
 */
#include "game/presentation/BusSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Render.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/openDoor.h"
#include "game/play/GameStart.h"
#include "game/play/LevelManager.h"
#include "game/play/SoundControl.h"
#include "game/play/crash.h"
#include "game/services/settings/PlayerChoice.h"
#include "game/services/Services.h"
#include "game/services/settings/Settings.h"
#include "game/shared/Tags.h"
#include "game/vehicle/VehicleController.h"
#include "game/world/BusControl.h"

namespace game {

void keepPlaying(engine::AudioSource* s, bool on) {
    if (!s) return;
    // A paused source is not restarted by a repeated request, yet it is stopped when no longer
    // wanted.
    if (on && !s->isPlaying() && !s->isPaused()) s->play();
    else if (!on && (s->isPlaying() || s->isPaused())) s->stop();
}

// With the default config, half speed at full throttle gives 0.7 + 0.9 * 0.5 + 0.15 = 1.3.
float BusSounds::enginePitch(float speedShare, float throttle) const {
    float v = std::clamp(speedShare, 0.0f, 1.0f), t = std::clamp(throttle, 0.0f, 1.0f);
    return config.idlePitch + (config.topPitch - config.idlePitch) * v + config.throttlePitch * t;
}

// Capped at full volume; the defaults reach exactly 0.35 + 0.35 + 0.3 = 1.0 at top speed and full
// throttle.
float BusSounds::engineVolume(float speedShare, float throttle) const {
    float v = std::clamp(speedShare, 0.0f, 1.0f), t = std::clamp(throttle, 0.0f, 1.0f);
    return std::min(1.0f, config.idleVolume + config.throttleVolume * t + config.speedVolume * v);
}

void BusSounds::start() {
    // The music is turned up and down apart from the rest.
    if (auto* sc = gameObject().getComponent<SoundControl>())
        if (sc->bgSource) sc->bgSource->channel = engine::AudioSystem::Channel::Music;
    doorsPending_ = heardCar_ = heardPerson_ = false;
    thudsPending_ = 0;
    splashPending_ = false;
    doorsOpened_ = openDoor::opened.subscribe([this] { doorsPending_ = true; });
    struck_ = crash::hits.subscribe([this](crash::Struck what, GameObject&) {
        // The water is heard by its own splash, not by a thud.
        if (what == crash::Struck::Water) {
            splashPending_ = true;
            return;
        }
        bool& heard = what == crash::Struck::Car ? heardCar_ : heardPerson_;
        // Only the first hit of each kind counts, so two cars and a person make two thuds.
        if (!std::exchange(heard, true)) ++thudsPending_;
    });
    armedForHiss_ = false;
    over_ = false;
    water_ = nullptr;
    signals_ = scene().findFirst<BusControl>();
    lampLit_ = false;
}

void BusSounds::indicatorTick(const glm::vec3& where) {
    // The relay clicks each time the blinking lamp goes on or off.
    if (!signals_) return;
    GameObject* lamp = signals_->leftBool    ? at(signals_->leftLight, signals_->busIndex)
                       : signals_->rightBool ? at(signals_->rightLight, signals_->busIndex)
                                             : nullptr;
    // No lamp counts as unlit, so switching the indicator off while its lamp is lit still gives
    // one last click.
    bool lit = lamp && lamp->isLive();
    if (lit != lampLit_) oneShot(tickClip, where, 0.6f);
    lampLit_ = lit;
}

void BusSounds::findWater() {
    // The level's set-up, water and all, is shown a little after the level starts; a level
    // without water is looked over once a second, not every frame.
    if (water_ || time().unscaledTime < nextWaterLook_) return;
    // Unscaled time keeps the search going even when game time is slowed or stopped.
    nextWaterLook_ = time().unscaledTime + 1.0;
    water_ = scene().findWithTag(tags::Water);
    if (water_) place(harbourSound, water_->transform.position());
}

VehicleController* BusSounds::bus() const {
    for (VehicleController* vc : scene().all<VehicleController>())
        if (vc->isLive() && vc->enabled) return vc;
    return nullptr;
}

bool BusSounds::levelOver() const {
    return GameStart::failBool || GameStart::winBool || LevelManager::isFail || LevelManager::isComplete ||
           LevelManager::winBool;
}

void BusSounds::place(engine::AudioSource* s, const glm::vec3& at) {
    if (s) s->gameObject().transform.setPosition(at);
}

void BusSounds::update() {
    engine::AudioSystem& audio = engine().audio();
    const GameSettings& set = settings();
    audio.setChannelVolume(engine::AudioSystem::Channel::Music, chosenMusicVolume(prefs(), set));
    audio.setChannelVolume(engine::AudioSystem::Channel::Effects, chosenEffectsVolume(prefs(), set));

    VehicleController* vc = bus();
    glm::vec3 at = vc ? vc->gameObject().transform.position() : glm::vec3(0.0f);
    // A hit heard after the outcome stays silent, and is not played later either.
    for (int n = std::exchange(thudsPending_, 0); n > 0 && !over_; --n) oneShot(crashClip, at);
    // Hits are played before the outcome is read below: a losing crash sets failBool before it
    // raises its signal, so latching over_ first would silence that very crash.
    if (std::exchange(splashPending_, false) && splashClip) oneShot(splashClip, at);

    // From the outcome on nothing starts: what still sounds goes on until SoundControl's mute
    // silences the scene, and the mute is final.
    if (levelOver()) over_ = true;
    findWater();
    want(townSound, true);
    want(harbourSound, water_ != nullptr);
    want(rainSound, prefs().getInt(keys::Mode) == keys::ModeRain);
    if (!vc) {
        for (auto* s : {engineSound, reverseSound, squealSound, hornSound, footstepSound}) want(s, false);
        // Leaving here keeps a pending door sound and an armed hiss until a bus is found again.
        return;
    }

    for (auto* s : {engineSound, reverseSound, squealSound, hornSound, footstepSound}) place(s, at);
    float kmh = vc->speedKmh();
    float speed = std::abs(kmh);
    // The floor of 1 km/h prevents a division by zero; the absolute speed lets the engine rev in
    // reverse too.
    float share = speed / std::max(vc->model().topSpeedKmh, 1.0f);
    want(engineSound, true);
    if (engineSound) {
        engineSound->setPitch(enginePitch(share, vc->throttleInput));
        engineSound->setVolume(engineVolume(share, vc->throttleInput));
    }
    // Beeps while rolling backwards, and also from a standstill once reverse is selected and the
    // throttle is pressed.
    bool backing = kmh < -config.reverseKmh || (!VehicleController::forwardSelected() && vc->throttleInput > 0.05f);
    want(reverseSound, backing);
    bool hard = vc->brakeInput >= config.squealBrake || vc->handbrakeInput > 0.5f;
    want(squealSound, hard && speed > config.squealKmh);
    want(hornSound, input().key(engine::Key::H) || (hornButton && hornButton->pressed()));
    want(footstepSound, movePerson::isMove || dropMove::isBack);

    // Two thresholds make one hiss per stop: slowing from 10 to 0.5 km/h hisses once, while
    // creeping at 5 after that never arms it again.
    if (speed >= config.hissAfterKmh) armedForHiss_ = true;
    if (armedForHiss_ && speed < config.stoppedKmh) {
        armedForHiss_ = false;
        oneShot(brakeHissClip, at);
    }
    indicatorTick(at);
    if (std::exchange(doorsPending_, false)) {
        oneShot(doorClip, at);
        oneShot(chimeClip, at, 0.7f);
    }
}

void BusSounds::want(engine::AudioSource* s, bool on) {
    // After the outcome a request to play is ignored rather than turned into a stop, so a running
    // loop carries on.
    if (!on || !over_) keepPlaying(s, on);
}

void BusSounds::oneShot(const std::shared_ptr<const engine::AudioClip>& clip, const glm::vec3& at, float share) {
    if (!effectSound || over_) return;
    // All single sounds share this source, so it is moved before each one.
    place(effectSound, at);
    effectSound->playOneShot(clip, share);
}

void BusSounds::lateUpdate() {
    // Heard from the view the player sees; the cameras have followed by now or do next frame.
    if (engine::Camera* cam = engine::activeCamera(scene())) {
        const engine::Transform& t = cam->gameObject().transform;
        engine().audio().setListener({t.position(), t.right()});
    }
}

}  // namespace game
