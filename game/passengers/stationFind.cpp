#include "game/passengers/stationFind.h"

#include "game/passengers/openDoor.h"
#include "game/shared/Tags.h"
#include "game/vehicle/BusBody.h"

namespace game {

void stationFind::start() {
    busIndex = 0;
    stationIndex = 0;
    // Reports latched at a station of an earlier stage must not stop the bus here.
    isFront = false;
    isBack = false;
}

void stationFind::update() {
    if (!isFront || !isBack) return;
    bus = scene().findWithTag(tags::Player);
    // A station built without a ring marker still serves its stop; there is just nothing to hide.
    Ring = scene().findWithTag("Ring");
    hide(Ring);
    holdBus(bus, true);  // no speed threshold: the bus stops dead wherever it is
    hide(direction);
    show(doorBtn);
    openDoor::pick = pick;
    openDoor::drop = drop;
    if (openDoor::instance) openDoor::instance->openDoors();
    // Lowered here so another live station sees them down in this same frame: one stop only.
    isFront = false;
    isBack = false;
}

}  // namespace game
