#include "game/play/crash.h"

#include "game/services/analytics/Analytics.h"
#include "game/shared/Tags.h"
#include "game/vehicle/BusBody.h"
#include "game/services/ads/VideoAdService.h"
#include "game/shared/Colliders.h"
#include "game/play/GameStart.h"
#include "game/play/RingStep.h"
#include "game/vehicle/ChaseCamera.h"
#include "game/world/movingCars.h"

namespace game {

namespace {
ChaseCamera* chaseView() {
    GameStart* gs = GameStart::instance;
    return gs && gs->rccCam ? gs->rccCam->getComponent<ChaseCamera>() : nullptr;
}

// The crash told on screen before any panel: a jolt, and for traffic or a person the view
// turned to show what was struck, a car beside the bus so neither hides the other (water needs
// no showing: the bus is in it).
void showCrash(GameObject& hit) {
    ChaseCamera* cam = chaseView();
    if (!cam) return;
    const bool water = hit.tag == tags::Water;
    cam->shake(water ? 0.08f : 0.22f);
    if (!water) cam->showStrike(hit.transform.position(), hit.tag == tags::MovingCar);
}
}  // namespace

void crash::start() {
    publish(instance, this);
    carCrash = false;
    personCrash = false;
    crashed = false;
}

void crash::onDestroy() { withdraw(instance, this); }

void crash::onTriggerEnter(engine::Collider& other) { hitBy(bodyObject(other), &other); }

void crash::hitBy(GameObject& hit, engine::Collider* struck) {
    const std::string& tag = hit.tag;
    bool harmful = tag == tags::MovingCar || tag == tags::MovingPerson || tag == tags::Water;
    // Every volume of the bus hears the contacts, and a held bus stays touching: one crash only.
    if (!harmful || crashed) return;
    crashed = true;
    DISABLE = hit.getComponent<engine::BoxCollider>();
    if (!DISABLE) DISABLE = struck;
    if (DISABLE) {
        DISABLE->enabled = false;
        struck_.push_back(DISABLE);
    }
    if (GameStart* gs = GameStart::instance) holdBus(at(gs->buses, gs->busIndex), true);
    showCrash(hit);
    movingCars::moveCarBool = true;
    if (rewardedVideoReady()) {
        // Offered even after a win: the panel's buttons decide what follows.
        show(RespawnPannel);
        startRoutine(increamentCircle());
        flags::LoadLevel::isGuiwheelShow = false;
    } else if (!GameStart::winBool) {
        movingCars::moveCarBool = true;
        GameStart::failBool = true;
        track(Analytics::Event::LevelFail, flags::LevelSelection::level);
    }
    if (tag == tags::MovingCar) {
        carCrash = true;
        hits.raise(Struck::Car, hit);
        if (flags::LevelSelection::modeIndex == 1) hideAll(cars);
    }
    if (tag == tags::MovingPerson) {
        personCrash = true;
        hits.raise(Struck::Person, hit);
    }
    if (tag == tags::Water) hits.raise(Struck::Water, hit);
}

void crash::respawned() {
    crashed = false;
    grace_.push_back(std::move(struck_));
    struck_.clear();
    if (ChaseCamera* cam = chaseView()) cam->endStrikeView();
}

void crash::endGrace() {
    if (grace_.empty()) return;
    for (engine::Collider* c : grace_.front()) c->enabled = true;
    grace_.pop_front();
}

Routine crash::increamentCircle() {
    RingStep ring{fillImage};
    for (;;) {
        co_await engine::waitSeconds(1.0);
        if (ring.advance() < 1.0f) continue;
        hide(RespawnPannel);
        stopAllRoutines();
        if (!GameStart::winBool) {
            movingCars::moveCarBool = true;
            GameStart::failBool = true;
            track(Analytics::Event::LevelFail, flags::LevelSelection::level);
        }
        co_return;
    }
}

}  // namespace game
