#include "game/passengers/pickDrop.h"

#include "game/shared/Colliders.h"
#include "game/shared/Tags.h"

namespace game {

void pickDrop::start() {
    changePos = false;
    isPickDrop = false;
    readBusIndex();
}

void pickDrop::update() {
    if (!isPickDrop) return;
    if (pickP) pickMethod();
    // The boarding step may have ended the shared walk in this very frame.
    if (isPickDrop && dropP) dropMethod();
}

void pickDrop::pickMethod() { walkStep(doorPoint(), true, nullptr); }

// No camera swap here: the boarding passenger of the same stop drives the view.
void pickDrop::dropMethod() {
    walkStep(cubeDrop, false, &changePos);
    if (within(cubeDrop, kArriveUnits)) hide(person);
}

void pickDrop::onTriggerEnter(engine::Collider& other) {
    // The alighting walker starts at the door, inside the bus: "DropPerson" keeps that contact
    // from ending the walk or failing the level.
    if (gameObject().tag == tags::DropPerson || !tagged(other, tags::Player)) return;
    if (boardOrFail(isPickDrop, false)) invoke(&pickDrop::rotcam, kHandBackSeconds);
}

// Lowers the shared flag: an alighting passenger still on the way stops where it stands.
void pickDrop::rotcam() {
    isPickDrop = false;
    handBack(true);
}

}  // namespace game
