/*
 * Asks the barrier's animator for the clip on each tagged entry; without a barrier or animator
 * nothing happens.
 */
#include "game/world/trainAnim.h"

#include "game/shared/Colliders.h"
#include "game/shared/Tags.h"

namespace game {

void trainAnim::onTriggerEnter(engine::Collider& other) {
    if (!barrier || !bodyHasTag(other, tags::MovingCar)) return;
    if (auto* anim = barrier->getComponent<engine::Animator>()) anim->play(animation);
}

}  // namespace game
