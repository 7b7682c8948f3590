// Which object a touching collider stands for: the one carrying its rigid body (a bus or car
// root), else the collider's own object (water, a pedestrian's volume).
#pragma once
#include "game/shared/Common.h"

namespace game {

inline GameObject& bodyObject(engine::Collider& c) {
    if (engine::Rigidbody* rb = c.attachedRigidbody()) return rb->gameObject();
    return c.gameObject();
}

}  // namespace game
