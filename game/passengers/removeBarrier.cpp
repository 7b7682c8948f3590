#include "game/passengers/removeBarrier.h"

#include "game/shared/Colliders.h"
#include "game/shared/Tags.h"

namespace game {

// Stays live: a bus that comes back after a respawn clears them again.
void removeBarrier::onTriggerEnter(engine::Collider& other) {
    if (tagged(other, tags::Player)) hideAll(barrier);
}

}  // namespace game
