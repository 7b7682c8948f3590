/*
 * The first contact with an object tagged "exit" exempts this object from the collider on
 * exitpoints, which need not be the one touched.
 */
#include "game/play/ignoreCollision.h"

namespace game {

void ignoreCollision::onCollisionEnter(engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag != "exit") return;
    engine::PhysicsWorld* world = engine().physics();
    auto* theirs = exitpoints ? exitpoints->getComponent<engine::Collider>() : nullptr;
    auto* mine = gameObject().getComponent<engine::Collider>();
    if (world && theirs && mine) world->ignoreCollision(*theirs, *mine);
}

}  // namespace game
