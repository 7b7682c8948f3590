/*
 * Enables the box collider on bus; a missing object or collider is skipped.
 */
#include "game/passengers/dropPersonTrigger.h"

namespace game {

void dropPersonTrigger::enableCollider() {
    if (!bus) return;
    if (auto* box = bus->getComponent<engine::BoxCollider>()) box->enabled = true;
}

}  // namespace game
