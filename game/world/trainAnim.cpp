/*
 * Only bodies tagged MovingCar start the clip, once per entry; without a barrier or animator
 * nothing plays.
 */
#include "game/world/trainAnim.h"

#include "game/shared/Colliders.h"

namespace game {

void trainAnim::onTriggerEnter(engine::Collider& other) {
    if (!barrier || !bodyHasTag(other, "MovingCar")) return;
    if (auto* anim = barrier->getComponent<engine::Animator>()) anim->play(animation);
}

}  // namespace game
