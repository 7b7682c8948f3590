#include "game/passengers/frontFind.h"

#include "game/shared/Colliders.h"
#include "game/passengers/stationFind.h"

namespace game {

// Leaving lowers nothing: the report waits for the back contact, however late it comes.
void frontFind::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "FrontCube")) return;
    stationFind::isFront = true;
    if (onLatch) onLatch();
}

}  // namespace game
