/*
 * Raises stationFind::isBack when a BackCube collider enters; leaving does not lower it here.
 */
#include "game/passengers/backFind.h"

#include "game/shared/Colliders.h"
#include "game/passengers/stationFind.h"

namespace game {

void backFind::onTriggerEnter(engine::Collider& other) {
    if (tagged(other, "BackCube")) stationFind::isBack = true;
}

}  // namespace game
