#include "game/passengers/dropMove.h"

#include "game/shared/Tags.h"
#include "game/vehicle/BusBody.h"

namespace game {

void dropMove::start() {
    publish(instance, this);
    changePos = false;
    isExit = true;
    isBack = false;
    handBackPending_ = false;
    readBusIndex();
}

void dropMove::onDestroy() { withdraw(instance, this); }

void dropMove::update() {
    if (isBack) moveDrop();
}

void dropMove::moveDrop() {
    walkStep(cubeDrop, true, &changePos);
    if (!within(cubeDrop, kArriveUnits)) return;
    if (isComplete) {
        // The walk never ends here: the passenger walks on to the kerb under the door camera.
        bus = scene().findWithTag(tags::Player);
        holdBus(bus, true);
        flags::GameStart::winBool = true;
        return;
    }
    // One hand-back per walk. Asking again every frame until it ran would keep resetting the
    // player's camera choice, and cut short a walk begun within those 2.5 s.
    if (handBackPending_) return;
    handBackPending_ = true;
    invoke(&dropMove::rotcam, kHandBackSeconds);
}

void dropMove::rotcam() {
    isBack = false;
    handBackPending_ = false;
    handBack(true);
}

}  // namespace game
