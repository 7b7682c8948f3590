/*
 * Raises the shared back flag when a collider tagged "BackCube" enters; nothing here lowers it.
 */
#include "game/passengers/backFind.h"

#include "game/shared/Colliders.h"
#include "game/passengers/stationFind.h"

namespace game {

void backFind::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "BackCube")) return;
    stationFind::isBack = true;
    if (onLatch) onLatch();
}

}  // namespace game
