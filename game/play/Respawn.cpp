/*
 * Hands this trigger's point to the crash detector of a player-tagged body that enters, so the
 * last trigger touched wins.
 */
#include "game/play/Respawn.h"

#include "game/shared/Colliders.h"
#include "game/play/crash.h"
#include "game/shared/Tags.h"

namespace game {

void Respawn::onTriggerEnter(engine::Collider& other) {
    GameObject& body = bodyObject(other);
    if (body.tag != tags::Player) return;
    currentSpawnPoint = triggeredSpawnPoint;
    bus = body.getComponent<crash>();
    if (bus) bus->carSpawningPoint = currentSpawnPoint;
}

}  // namespace game
