/*
 * A hit holds the bus and then takes one of two ways: the respawn panel with its ring when a
 * rewarded video is ready, else the level fail unless the level is already won. A ring that fills
 * up ends in that same fail. The outcome is passed on through the static flags of GameStart and
 * movingCars.
 */
#include "game/play/crash.h"

#include "game/services/Analytics.h"
#include "game/vehicle/BusBody.h"
#include "game/services/VideoAdService.h"
#include "game/shared/Colliders.h"
#include "game/play/GameStart.h"
#include "game/play/RingStep.h"
#include "game/world/movingCars.h"

namespace game {

void crash::start() {
    publish(instance, this);
    carCrash = false;
    personCrash = false;
}

void crash::onDestroy() { withdraw(instance, this); }

void crash::onTriggerEnter(engine::Collider& other) { hitBy(bodyObject(other), &other); }

void crash::hitBy(GameObject& hit, engine::Collider* struck) {
    const std::string& tag = hit.tag;
    if (tag == "MovingCar" || tag == "MovingPerson" || tag == "Water") {
        DISABLE = hit.getComponent<engine::BoxCollider>();
        if (!DISABLE) DISABLE = struck;
        // Switched off so that the same object cannot strike the bus again while they overlap.
        if (DISABLE) DISABLE->enabled = false;
        if (GameStart* gs = GameStart::instance) holdBus(at(gs->buses, gs->busIndex), true);
        movingCars::moveCarBool = true;
        if (rewardedVideoReady()) {
            // Offered even after a win: the panel's buttons decide what follows.
            show(RespawnPannel);
            startRoutine(increamentCircle());
            LoadLevelFlags::isGuiwheelShow = false;
        } else if (!GameStart::winBool) {
            movingCars::moveCarBool = true;
            GameStart::failBool = true;
            track(Analytics::Event::LevelFail, LevelSelectionFlags::level);
        }
    }
    if (tag == "MovingCar") {
        carCrash = true;
        if (LevelSelectionFlags::modeIndex == 1) hideAll(cars);
    }
    if (tag == "MovingPerson") personCrash = true;
}

Routine crash::increamentCircle() {
    // Counting starts from the image's present fill: at 0.5 the offer closes after four seconds.
    RingStep ring{fillImage};
    for (;;) {
        co_await engine::waitSeconds(1.0);
        if (ring.advance() < 1.0f) continue;
        hide(RespawnPannel);
        stopAllRoutines();
        // Asked again here, because the level can be won while the ring is filling.
        if (!GameStart::winBool) {
            movingCars::moveCarBool = true;
            GameStart::failBool = true;
            track(Analytics::Event::LevelFail, LevelSelectionFlags::level);
        }
        co_return;
    }
}

}  // namespace game
