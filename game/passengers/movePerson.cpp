#include "game/passengers/movePerson.h"

#include "game/shared/Colliders.h"
#include "game/shared/Tags.h"

namespace game {

void movePerson::start() {
    isMove = false;
    isPick = true;
    readBusIndex();
}

void movePerson::update() {
    if (isMove) movePick();
}

// The door point is followed wherever it is: a bus released before the passenger arrives
// takes the walker along behind it.
void movePerson::movePick() { walkStep(doorPoint(), true, nullptr); }

void movePerson::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, tags::Player)) return;
    // The object hides itself here; the hand-back still runs, delayed calls outlive hiding.
    if (boardOrFail(isMove, true)) invoke(&movePerson::rotcam, kHandBackSeconds);
}

void movePerson::rotcam() {
    isMove = false;
    handBack(false);  // the chase camera came back when the passenger boarded
}

}  // namespace game
