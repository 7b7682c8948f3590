#include "game/world/FR.h"

#include "game/vehicle/VehicleController.h"

namespace game {

void FR::start() {
    show(forward);
    hide(reverse);
    forwardSelected = true;
    shownForward_ = true;
}

// Backing up under the brake drives in reverse too: the selector says so while it lasts.
void FR::update() {
    auto* bus = scene().findFirst<VehicleController>();
    bool forwardOn = forwardSelected && !(bus && bus->backingUp());
    if (forwardOn != shownForward_) showDirection(forwardOn);
}

void FR::forwardMove() { select(true); }

void FR::reverseMove() { select(false); }

// The chosen direction's control and red look shown, the other's black look shown.
void FR::select(bool forwardOn) {
    forwardSelected = forwardOn;
    showDirection(forwardOn);
}

void FR::showDirection(bool forwardOn) {
    shownForward_ = forwardOn;
    setShown(forward, forwardOn);
    setShown(reverse, !forwardOn);
    setShown(forwardBlack, !forwardOn);
    setShown(forwardRed, forwardOn);
    setShown(reverseBlack, forwardOn);
    setShown(reverseRed, !forwardOn);
}

}  // namespace game
