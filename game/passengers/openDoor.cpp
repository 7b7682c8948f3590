#include "game/passengers/openDoor.h"

#include "game/passengers/activeArrow.h"
#include "game/passengers/dropMove.h"
#include "game/passengers/movePerson.h"
#include "game/passengers/pickDrop.h"
#include "game/shared/Tags.h"
#include "game/vehicle/BusBody.h"

namespace game {

std::string openDoor::doorClip(int index) {
    if (index < 0 || index >= keys::kBusCount) return {};
    return "openDoorBus" + std::to_string(index + 1);
}

void openDoor::start() {
    publish(instance, this);
    pick = false;
    drop = false;
}

void openDoor::onDestroy() {
    // A station of the next scene must not reach a door that went with this one.
    withdraw(instance, this);
}

void openDoor::openDoors() {
    // Clamped like the level controller's choice of bus, so the door that opens belongs to the
    // bus that is shown.
    busIndex = keys::busIndex(prefs());
    buss = scene().findWithTag(tags::Player);
    if (buss)
        if (auto* anim = buss->getComponent<engine::Animator>()) anim->play(doorClip(busIndex));

    if (pick && !drop) {
        movePerson::isMove = true;
        dropMove::isBack = false;
        pickDrop::isPickDrop = false;
    } else if (pick && drop) {
        movePerson::isMove = false;
        dropMove::isBack = false;
        pickDrop::isPickDrop = true;
    } else if (drop) {
        movePerson::isMove = false;
        dropMove::isBack = true;
        pickDrop::isPickDrop = false;
    }
    hide(doorBtn);
    opened.raise();
    invoke(&openDoor::closedoor, kStopSeconds);
}

void openDoor::closedoor() {
    // Won here: the bus stays where the win froze it, and the route stays on its final stop.
    // Moving on would hide that stop's walker, the one thing that keeps the win raised, and
    // the countdown would resume behind the complete panel.
    if (flags::GameStart::winBool || flags::LevelManager::isComplete) return;
    // A crash holds the bus until the respawn or the level's end, not just for the stop.
    if (!flags::crash::crashed) holdBus(buss, false);
    activeArrow::cubeIndex += 1;
    activeArrow::cubeChanged = true;
}

}  // namespace game
