#include "game/passengers/removeBarrier.h"

#include "game/shared/Colliders.h"

namespace game {

// Stays live: a bus that comes back after a respawn clears them again.
void removeBarrier::onTriggerEnter(engine::Collider& other) {
    if (tagged(other, "Player")) hideAll(barrier);
}

}  // namespace game
